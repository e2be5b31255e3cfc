#pragma once

#include "platform/app/FrameworkEventId.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/UserData.h"

#include <string>

namespace fw {

class Entity;

// The entity manager's answers to a show, each with the user data of the show request.
class ShowEntitySuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kShowEntitySuccessEventId;
    int Id() const override { return EventId; }
    Entity* entity = nullptr;
    float duration = 0.0f; // seconds from request to show, unscaled
    UserData userData;
    void Clear() override {
        entity = nullptr;
        duration = 0.0f;
        userData.reset();
    }
};

class ShowEntityFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kShowEntityFailureEventId;
    int Id() const override { return EventId; }
    int entityId = 0;
    std::string entityAssetName;
    std::string entityGroupName;
    std::string errorMessage;
    UserData userData;
    void Clear() override {
        entityId = 0;
        entityAssetName.clear();
        entityGroupName.clear();
        errorMessage.clear();
        userData.reset();
    }
};

} // namespace fw
