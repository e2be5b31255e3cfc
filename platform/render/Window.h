#pragma once

#include <memory>
#include <string>

namespace render {

// The game's window: SDL2 with an OpenGL ES 3.0 context, portrait 540 × 960 unless asked
// otherwise, resizable. PollEvents() turns SDL's events into the engine's: the close button
// asks the application to quit, size changes update engine::Screen at once, focus changes reach
// engine::Application, and the mouse and fingers become pointer events (engine::Input).
class Window {
public:
    // Throws std::runtime_error naming the SDL step that failed.
    Window(const std::string& title, int width = 540, int height = 960);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a display is there to open a window on.
    static bool DisplayAvailable();

    void PollEvents();
    void Swap();
    int drawableWidth() const;
    int drawableHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
