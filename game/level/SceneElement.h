#pragma once

#include "platform/engine/Behaviour.h"

namespace Game::Level {

// A scene object of a level that reacts to the level's notifications, forwarded by the level's
// SceneManager in its element order. All empty here.
class SceneElement : public engine::Behaviour {
public:
    virtual void OnSceneLoadComplete() {}
    virtual void OnSceneUnLoad() {}
    virtual void OnRaceStarted() {}
    virtual void OnRaceComplete() {}
    virtual void OnRaceStartReload() {}

protected:
    SceneElement() = default;
    SceneElement(const SceneElement&) = default;
};

} // namespace Game::Level
