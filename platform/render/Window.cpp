/*
 * Opens an SDL window with an OpenGL ES 3.0 context and passes SDL's events on to the engine. The
 * constructor brings up the subsystems, the window and the context in that order, and the
 * destructor takes them down in reverse. PollEvents then empties the SDL queue into the engine's
 * static Application, Screen and Input calls, while Swap shows the frame that was drawn. The SDL
 * handles and the pointer ids live in Impl, which keeps SDL out of the header.
 */
#include "platform/render/Window.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace render {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PointerIds ids;
};

namespace {
[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(std::string("window: ") + step + ": " + SDL_GetError());
}
} // namespace

bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, so both the pointer and its first
    // character are tested.
    return (x && *x) || (w && *w);
}

Window::Window(const std::string& title, int width, int height) : impl_(std::make_unique<Impl>()) {
    // Touches stay touches: SDL's mouse copies of them would arrive as a second pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL_Init");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A constructor that throws never reaches the destructor, so each failure path undoes by hand
    // what has succeeded so far.
    if (!impl_->window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("SDL_CreateWindow");
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("SDL_GL_CreateContext (OpenGL ES 3.0)");
    }
    // This acts on the current context, which SDL_GL_CreateContext has just made current; 1 waits
    // for the vertical retrace.
    SDL_GL_SetSwapInterval(1);
    // Gives the engine a size before any resize event has arrived.
    engine::Screen::SetSize(drawableWidth(), drawableHeight());
}

Window::~Window() {
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine::Application::SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine::Application::SetFocus(true);
            break;
        case SDL_KEYDOWN:
            // Escape on the desktop, the back button on a phone (SDL maps it to AC Back).
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                engine::Input::QueueBack();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                engine::Screen::SetSize(drawableWidth(), drawableHeight());
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                engine::Application::SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                engine::Application::SetFocus(false);
            break;
        default: {
            // On a high-DPI display the window size and the drawable size differ: a 540 × 960
            // window at double density has 1080 × 1920 pixels. The conversion gets both.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(impl_->window, &ww, &wh);
            engine::PointerEvent p;
            if (ToPointerEvent(e, drawableWidth(), drawableHeight(), ww, wh, impl_->ids, p))
                engine::Input::Queue(p);
            break;
        }
        }
    }
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

} // namespace render
