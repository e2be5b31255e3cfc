/*
 * Holds the event objects that carry scene load and unload results to listeners. They are pooled:
 * the sender acquires one, fills in its fields and fires it, and Clear puts every field back to
 * its default so that nothing of one request shows up in the next.
 */
#pragma once

#include "platform/app/FrameworkEventId.h"
#include "platform/app/GameEventArgs.h"
#include "platform/app/UserData.h"

#include <string>

namespace fw {

// The scene component's answers, queued on the event component. Each carries the scene's asset
// name and the user data of its request.
class LoadSceneSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kLoadSceneSuccessEventId;
    // Same value as EventId: listeners can name the type without an object, and code holding a
    // base reference can still ask for it.
    int Id() const override { return EventId; }
    std::string sceneAssetName;
    float duration = 0.0f; // seconds from request to success, unscaled
    UserData userData;
    void Clear() override {
        sceneAssetName.clear();
        duration = 0.0f;
        userData.reset();
    }
};

// Covers a refused request as well as an exception while reading or building; errorMessage tells
// which.
class LoadSceneFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kLoadSceneFailureEventId;
    int Id() const override { return EventId; }
    std::string sceneAssetName;
    std::string errorMessage;
    UserData userData;
    void Clear() override {
        sceneAssetName.clear();
        errorMessage.clear();
        userData.reset();
    }
};

// A load that succeeds sends two, 0.5 and then 1 just before the success event; a refused one
// sends none.
class LoadSceneUpdateEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kLoadSceneUpdateEventId;
    int Id() const override { return EventId; }
    std::string sceneAssetName;
    float progress = 0.0f; // 0..1
    UserData userData;
    void Clear() override {
        sceneAssetName.clear();
        progress = 0.0f;
        userData.reset();
    }
};

class UnloadSceneSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kUnloadSceneSuccessEventId;
    int Id() const override { return EventId; }
    std::string sceneAssetName;
    UserData userData;
    void Clear() override {
        sceneAssetName.clear();
        userData.reset();
    }
};

class UnloadSceneFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = kUnloadSceneFailureEventId;
    int Id() const override { return EventId; }
    std::string sceneAssetName;
    std::string errorMessage;
    UserData userData;
    void Clear() override {
        sceneAssetName.clear();
        errorMessage.clear();
        userData.reset();
    }
};

} // namespace fw
