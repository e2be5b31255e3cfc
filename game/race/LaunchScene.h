#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace Game {

// The launch scene, built in code: the framework object with the application framework's
// components (event, resource, scene, entity, UI with the form template files, sound, base and
// the procedure component with ProcedureLaunch as its entrance), Framework, the system registry
// and the UI camera. The start-up begins when the scene's behaviours start (the next frame).
//
// The asset types must be registered first (Game::RegisterAssetTypes).
class LaunchScene {
public:
    static constexpr const char* SceneName = "Launch";
    static engine::Scene* Create();
};

// The message a failed start-up leaves on screen: an overlay over everything, with the reason
// (which names the file at fault). It needs no asset, so it shows even when the forms cannot load.
class LaunchFailurePanel {
public:
    static constexpr const char* ObjectName = "LaunchFailurePanel";
    // Shows `message` under a title, in the active scene; a second call replaces the text.
    static void Show(const std::string& message);
    // The text shown, or empty when no panel is up.
    static std::string ShownText();
};

} // namespace Game
