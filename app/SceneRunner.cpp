#include "app/SceneRunner.h"

#include "app/gallery/GalleryWidgets.h"
#include "app/gallery/GameWidgetsDemo.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureAssets.h"
#include "platform/render/UIRenderFeature.h"
#include "platform/render/Window.h"
#include "platform/task/Scheduler.h"
#include "platform/ui/UiAssets.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace app {

namespace {

// Scene names come from the command line: plain names only, so no path can be smuggled in.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool LoadScene(const std::string& name) {
    const std::string path = "Assets/Game/Scene/" + name + ".scene";
    try {
        auto asset = asset::AssetDatabase::Load<asset::SceneAsset>(path);
        if (!asset) {
            std::fprintf(stderr, "gearrush: %s is not a scene\n", path.c_str());
            return false;
        }
        engine::Scene* scene = engine::Scene::Create(name);
        engine::Scene::SetActive(scene);
        asset->Build(*scene);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearrush: %s\n", e.what());
        return false;
    }
}

int RunWindowed(const Options& options) {
    render::Window window("GearRush - " + options.scene);
    render::GlBackend backend(false);
    render::RenderSystem renderer(backend);
    renderer.Install();
    if (!LoadScene(options.scene)) return 1;
    auto last = std::chrono::steady_clock::now();
    while (!engine::Application::isQuitRequested()) {
        window.PollEvents();
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::PlayerLoop::RunFrame(dt);
        window.Swap();
    }
    return 0;
}

int RunHeadless(const Options& options) {
    std::string why;
    auto context = render::HeadlessContext::TryCreate(why);
    if (!context) {
        std::fprintf(stderr, "gearrush: no headless GL context: %s\n", why.c_str());
        return 1;
    }
    engine::Screen::SetSize(540, 960);
    render::GlBackend backend(true);
    render::RenderSystem renderer(backend);
    renderer.Install();
    engine::ScriptedInput script;
    if (!options.input.empty()) {
        std::ifstream in(options.input);
        if (!in) {
            std::fprintf(stderr, "gearrush: cannot read the input script %s\n", options.input.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            script = engine::ScriptedInput::Parse(text.str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gearrush: %s: %s\n", options.input.c_str(), e.what());
            return 1;
        }
        engine::Input::SetSource(&script);
    }
    if (!LoadScene(options.scene)) return 1;
    const float frame = 1.0f / static_cast<float>(options.fps);
    const long frames = options.Frames();
    for (long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i)
        engine::PlayerLoop::RunFrame(frame);
    std::printf("gearrush %s: %ld frames, %.2f s simulated, %d UI draws, %d canvases in the last frame\n",
                options.scene.c_str(), static_cast<long>(engine::Time::frameCount()),
                engine::Time::timeAsDouble(), render::UIRenderFeature::drawCalls(),
                render::UIRenderFeature::canvasesDrawn());
    engine::Input::SetSource(nullptr);
    if (!options.screenshot.empty()) {
        std::vector<math::Color32> pixels;
        int width = 0, height = 0;
        if (!backend.ReadScreen(pixels, width, height)) {
            std::fprintf(stderr, "gearrush: could not read the frame back\n");
            return 1;
        }
        try {
            render::WritePng(options.screenshot, pixels, width, height);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gearrush: %s\n", e.what());
            return 1;
        }
        std::printf("gearrush: wrote %s (%d x %d)\n", options.screenshot.c_str(), width, height);
    }
    return 0;
}

} // namespace

void RegisterSceneTypes() {
    // The engine's camera is not registered by a module of its own yet; registering the same class
    // again under its name is harmless.
    asset::TypeRegistry::RegisterComponent<engine::Camera>("Camera");
    ui::RegisterUiTypes();
    render::RegisterTextureLoaders();
    gallery::RegisterTypes();
    gallery::RegisterGameWidgetTypes();
}

int RunScene(const Options& options) {
    if (!IsPlainName(options.scene)) {
        std::fprintf(stderr,
                     "gearrush: --scene wants a plain scene name (letters, digits, _ and -), got \"%s\"\n",
                     options.scene.c_str());
        return 2;
    }
    RegisterSceneTypes();
    task::Scheduler::Install();
    engine::Input::Install();
    render::UIRenderFeature::AddTo(render::RenderPipelineAsset::active());
    int code = 0;
    try {
        code = options.headless ? RunHeadless(options) : RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearrush: %s\n", e.what());
        code = 1;
    }
    engine::Application::NotifyQuitting();
    engine::Runtime::Reset();
    return code;
}

} // namespace app
