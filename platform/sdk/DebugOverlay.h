#pragma once

#include "platform/math/Rect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The on-screen debug console: a Dear ImGui window drawn over the finished frame that lists the
// actions registered in DebugConsole (a tap runs one) and shows the frame time, the renderer's draw
// calls and the quality level. F1 (or the ` key) and a four-finger tap show and hide it.
//
// Where it exists: in development builds (Debug configurations) always; in other builds only
// after EnableFromCommandLine() (the game's --debug option); never in a player's build (configured
// with GR_PLAYER_BUILD), where it is compiled out and every call here does nothing.
//
// Install() adds two hooks: Update (order kUpdateHookOrder, first: the toggle gestures) and Render
// (order kRenderHookOrder, after the renderer). It draws only when the renderer runs on the GL
// backend; with any other backend (headless without GL, tests) it still builds the window, so what
// it would show can be checked. Main thread only.
class DebugOverlay {
public:
    static constexpr int kUpdateHookOrder = -1000;
    static constexpr int kRenderHookOrder = 1000;
    static constexpr int kToggleTouches = 4;

    // Whether the console may be shown: never in a player's build; in a development build always;
    // otherwise only when enabled from the command line.
    static bool AvailableFor(bool playerBuild, bool developmentBuild, bool enabledFromCommandLine);
    static bool IsPlayerBuild();
    static bool IsDevelopmentBuild();
    static bool Available();
    static void EnableFromCommandLine();

    static void Install();
    static void Uninstall();
    // Hidden at start. Showing does nothing where the console is not available.
    static bool IsVisible();
    static void SetVisible(bool visible);
    static void Toggle();

    // Reads the current quality level for the window (the game's quality system installs it).
    static void SetQualityLevelProvider(std::function<int()> provider);

    // What the last built window showed, line by line: the figures, then each action's name.
    static const std::vector<std::string>& ShownLines();
    // Where the button of action `name` was in the last built window, in engine screen pixels
    // (origin bottom-left); false when there was none.
    static bool ActionButtonRect(std::string_view name, math::Rect& rect);
    // The message of the last action that threw (empty when none did).
    static const std::string& LastActionError();

    // Drops the ImGui context, the GL resources and the state (tests; teardown while the GL context
    // is still current).
    static void Shutdown();
};

} // namespace sdk
