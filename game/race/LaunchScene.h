#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}
namespace ui {
class Button;
}

namespace Game {

// The launch scene, built in code: the framework object with the application framework's
// components (event, resource, scene, entity, UI with the form template files, sound, base and
// the procedure component with ProcedureLaunch as its entrance), Framework, the system registry,
// the UI event system and the UI camera. The start-up begins when the scene's behaviours start (the next
// frame).
//
// The asset types must be registered first (Game::RegisterAssetTypes).
class LaunchScene {
public:
    static constexpr const char* SceneName = "Launch";
    static engine::Scene* Create();
};

// The message a failed start-up or level load leaves on screen: an overlay over everything, with
// the reason (which names the file at fault) and, when the failure can be retried, a Retry button.
// It needs no asset, so it shows even when the forms cannot load.
class LaunchFailurePanel {
public:
    static constexpr const char* ObjectName = "LaunchFailurePanel";
    static constexpr const char* RetryLabel = "重试 / Retry";
    static constexpr const char* StartUpFailedTitle = "启动失败 / Start-up failed";
    static constexpr const char* LevelFailedTitle = "关卡加载失败 / Load failed";
    // Shows `message` under a title, in the active scene; a second call replaces the text. With a
    // `retry` action the panel shows the Retry button, which runs it (the caller hides the panel);
    // without one the button is hidden.
    static void Show(const std::string& message, std::function<void()> retry = {},
                     const std::string& title = StartUpFailedTitle);
    // Takes the panel down (nothing when none is up).
    static void Hide();
    // The text shown, or empty when no panel is up.
    static std::string ShownText();
    // The Retry button while the panel offers one, else null.
    static ui::Button* RetryButton();
};

} // namespace Game
