#include "platform/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace render {

struct HeadlessContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {
[[noreturn]] void Fail(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string("headless GL: ") + step + " failed (EGL error " + code + ")");
}
} // namespace

HeadlessContext::HeadlessContext() : impl_(std::make_unique<Impl>()) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Surfaceless first: it needs neither a display server nor a GPU device node.
    if (getPlatformDisplay)
        impl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (impl_->display == EGL_NO_DISPLAY) impl_->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (impl_->display == EGL_NO_DISPLAY) Fail("eglGetDisplay");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(impl_->display, &major, &minor)) Fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("eglBindAPI");
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(impl_->display, configAttribs, &config, 1, &count)) count = 0;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    impl_->context = eglCreateContext(impl_->display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                      contextAttribs);
    if (impl_->context == EGL_NO_CONTEXT) Fail("eglCreateContext");
    if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context))
        Fail("eglMakeCurrent");
}

HeadlessContext::~HeadlessContext() {
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(impl_->display, impl_->context);
    // The display stays initialised for the life of the process: eglTerminate unloads Mesa's driver,
    // after which its process-wide allocations can no longer be traced (the leak checker reports
    // them), and the next context would load the driver again.
}

std::unique_ptr<HeadlessContext> HeadlessContext::TryCreate(std::string& error) {
    try {
        return std::make_unique<HeadlessContext>();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace render
