/*
 * Holds the screen size and safe area in one static state. The setters register Reset as a
 * listener on first use, so a run that only reads the values has nothing to undo.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    math::Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    bool safeAreaSet = false;
    bool hooked = false;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

void EnsureResetListener() {
    ScreenState& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Runtime::AddResetListener(&Screen::Reset);
}

} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

math::Rect Screen::safeArea() {
    const ScreenState& s = S();
    // Until one is set, the area is derived from the current size: after SetSize(720, 1280) it is
    // {0, 0, 720, 1280}.
    if (s.safeAreaSet) return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height) {
    EnsureResetListener();
    ScreenState& s = S();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
}

void Screen::SetSafeArea(const math::Rect& area) {
    EnsureResetListener();
    ScreenState& s = S();
    s.safeArea = area;
    s.safeAreaSet = true;
}

void Screen::Reset() {
    ScreenState& s = S();
    s.width = 1080;
    s.height = 1920;
    // Clearing the flag is enough: the old rectangle stays stored but is no longer read.
    s.safeAreaSet = false;
}

} // namespace engine
