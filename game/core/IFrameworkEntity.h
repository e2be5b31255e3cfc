#pragma once

#include <string>

namespace Game {

// What Framework's late and fixed passes know of an entity. The game's entity logic implements it:
// game/entity comes after game/core, so the framework names the calls rather than the class.
class IFrameworkEntity {
public:
    virtual ~IFrameworkEntity() = default;

    // The entity's name, for the framework's messages.
    virtual const std::string& FrameworkEntityName() const = 0;
    virtual void OnLateUpdate(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) = 0;
};

} // namespace Game
