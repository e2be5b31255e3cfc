// The game binary. With a display it opens the portrait window; headless (no DISPLAY /
// WAYLAND_DISPLAY, or --headless) the same renderer draws off-screen on a fixed frame clock.
//
//   gearrush [--headless] [--scene NAME] [--frames N] [--screenshot FILE] [--input FILE]
//            [--seconds S] [--fps N] [--width W] [--height H] [--data-dir PATH] [--debug]
//            [--races N] [--seed S] [--shift-error MS] [--stage-shots DIR]
//
// A headless run of the game (no --scene, --frames, --seconds or --input), and any run with --races,
// plays races with the autoplay bot, as fast as the machine allows, and prints one line per race.
//   (--help lists the options; app/Options.cpp holds them)

#include "app/Options.h"
#include "app/SceneRunner.h"
#include "app/autoplay/RaceRun.h"
#include "app/camerarig/CameraRigDemo.h"
#include "app/showcase/ShowcaseScene.h"
#include "game/AssetTypes.h"
#include "game/race/LaunchScene.h"
#include "game/race/ProcedureLaunch.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/asset/SceneAsset.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIRenderFeature.h"
#include "platform/render/Window.h"
#include "platform/sdk/DebugOverlay.h"
#include "platform/task/Scheduler.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Counts what the loop did, so the run proves the frame order is alive end to end.
class FrameProbe final : public engine::Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    app::Options options;
    std::string message;
    switch (app::ParseOptions(argc, argv, options, message)) {
    case app::OptionParser::Result::Ok:
        break;
    case app::OptionParser::Result::Help:
        std::fputs(message.c_str(), stdout);
        return 0;
    case app::OptionParser::Result::Error:
        std::fputs(message.c_str(), stderr);
        return 2;
    }
    if (!render::Window::DisplayAvailable()) options.headless = true;
    if (const int races = options.RacesToPlay(); races > 0) {
        app::RaceRunSettings run;
        run.races = races;
        run.dataDir = options.dataDir;
        run.bot.seed = static_cast<std::uint32_t>(options.seed);
        run.bot.shiftErrorMs = static_cast<float>(options.shiftErrorMs);
        // A run of races plays like a player: the coins go into upgrades between races.
        run.bot.buyUpgrades = true;
        run.fps = options.fps;
        run.width = options.width;
        run.height = options.height;
        run.stageShots = options.stageShots;
        return app::RunRaces(run, stdout, stderr);
    }
    // Before anything asks for it: the save and the analytics files go there.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (!options.scene.empty() && !app::IsPlainSceneName(options.scene)) {
        std::fprintf(stderr,
                     "gearrush: --scene wants a plain scene name (letters, digits, _ and -), got \"%s\"\n",
                     options.scene.c_str());
        return 2;
    }

    engine::ScriptedInput script;
    if (!options.input.empty()) {
        std::string text;
        if (!ReadText(options.input, text)) {
            std::fprintf(stderr, "gearrush: cannot read the input script %s\n", options.input.c_str());
            return 2;
        }
        try {
            script = engine::ScriptedInput::Parse(text);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "gearrush: %s: %s\n", options.input.c_str(), e.what());
            return 2;
        }
    }

    // The GL context first (window or off-screen), then the renderer on it.
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::HeadlessContext> headless;
    engine::Screen::SetSize(options.width, options.height);
    try {
        if (options.headless)
            headless = std::make_unique<render::HeadlessContext>();
        else
            window = std::make_unique<render::Window>("GearRush", options.width, options.height);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "gearrush: %s\n", e.what());
        return 1;
    }
    auto backend = std::make_unique<render::GlBackend>(options.headless);
    auto renderer = std::make_unique<render::RenderSystem>(*backend);
    renderer->Install();
    engine::Input::Install();
    if (!options.input.empty()) engine::Input::SetSource(&script);
    // Every type of the game's files (renderer, cameras, effects, ...), then the demo scenes' own.
    Game::RegisterAssetTypes();
    app::RegisterShowcaseTypes();
    app::RegisterCameraRigTypes();
    app::RegisterSceneTypes();
    // Canvases draw after the scene's transparent objects.
    render::UIRenderFeature::AddTo(render::RenderPipelineAsset::active());

    // Task resumptions hook into the loop before the first frame, so tasks started by the first
    // frame's code already resume in it.
    task::Scheduler::Install();
    // Sound through the speakers in a window; headless runs mix into SDL's silent driver, so the
    // sounds still start, loop and end in time.
    {
        audio::AudioDevice::Options audioOptions;
        audioOptions.silent = options.headless;
        audio::AudioDevice::Open(audioOptions);
    }
    if (options.debug) sdk::DebugOverlay::EnableFromCommandLine();
    sdk::DebugOverlay::Install();
    // Without --scene the game itself starts: the launch scene runs the start-up over the first
    // frames, and a line tells how it ended.
    if (options.scene.empty()) {
        const auto launchStart = std::chrono::steady_clock::now();
        Game::ProcedureLaunch::SetOnLaunchEnded([launchStart] {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launchStart)
                    .count();
            if (Game::ProcedureLaunch::Status() == Game::ProcedureLaunch::LaunchStatus::Finished)
                std::printf("gearrush: launch finished in %ld frames (%.0f ms)\n",
                            Game::ProcedureLaunch::LaunchFrames(), ms);
            else
                std::printf("gearrush: launch failed: %s\n", Game::ProcedureLaunch::FailureMessage().c_str());
            std::fflush(stdout);
        });
        Game::LaunchScene::Create();
    } else {
        engine::Scene::Create("Launch");
    }
    auto* probe = engine::GameObject::Create("FrameProbe")->AddComponent<FrameProbe>();
    if (!options.scene.empty()) {
        const std::string path = "Assets/Game/Scene/" + options.scene + ".scene";
        try {
            auto scene = asset::AssetDatabase::Load<asset::SceneAsset>(path);
            if (!scene) throw asset::AssetError({path, {}, {}}, "not a scene");
            engine::Scene* target = engine::Scene::Create(options.scene);
            engine::Scene::SetActive(target);
            scene->Build(*target);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gearrush: scene %s: %s\n", options.scene.c_str(), e.what());
            return 1;
        }
    }

    // Headless: a fixed clock, so a run is the same every time. Windowed: the measured frame time,
    // until the window closes or the frames asked for have been played.
    const float fixedFrame = 1.0f / static_cast<float>(options.fps);
    const long frames = options.headless || options.frames > 0 ? options.Frames() : -1;
    auto last = std::chrono::steady_clock::now();
    std::vector<math::Color32> pixels;
    int shotWidth = 0, shotHeight = 0;
    bool interactive = false;
    for (long i = 0; (frames < 0 || i < frames) && !engine::Application::isQuitRequested(); ++i) {
        float dt = fixedFrame;
        if (window) {
            window->PollEvents();
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::PlayerLoop::RunFrame(dt);
        if (!interactive && options.scene.empty() && Game::Race::RaceStartHandleSystem::Get() &&
            Game::UI::UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId())) {
            // The ready screen takes the start tap from this frame on.
            interactive = true;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
                    .count();
            std::printf("gearrush: first interactive frame %ld, %.0f ms after the start\n",
                        static_cast<long>(engine::Time::frameCount()), ms);
            std::fflush(stdout);
        }
        // Read the picture before it is swapped away.
        const bool lastFrame = frames > 0 && i == frames - 1;
        if (!options.screenshot.empty() && (lastFrame || engine::Application::isQuitRequested()))
            backend->ReadScreen(pixels, shotWidth, shotHeight);
        if (window) window->Swap();
    }
    if (!options.screenshot.empty()) {
        if (pixels.empty()) backend->ReadScreen(pixels, shotWidth, shotHeight);
        try {
            render::WritePng(options.screenshot, pixels, shotWidth, shotHeight);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "gearrush: %s\n", e.what());
            return 1;
        }
    }

    const auto& stats = renderer->stats();
    std::printf(
        "gearrush %s: %ld frames, %.2f s simulated, %d updates, %d fixed steps, %d draw calls in the last "
        "frame (%s)\n",
        options.headless ? "headless" : "window", static_cast<long>(engine::Time::frameCount()),
        engine::Time::timeAsDouble(), probe->updates, probe->fixedUpdates, stats.drawCalls,
        backend->description().c_str());
    if (!options.screenshot.empty()) std::printf("gearrush: wrote %s\n", options.screenshot.c_str());

    // Quitting: behaviours hear OnApplicationQuit, then every scene is torn down (OnDisable,
    // OnDestroy) and parked tasks are dropped; the renderer goes before its GL context.
    const bool launchFailed = options.scene.empty() &&
                              Game::ProcedureLaunch::Status() == Game::ProcedureLaunch::LaunchStatus::Failed;
    engine::Application::NotifyQuitting();
    engine::Runtime::Reset();
    renderer.reset();
    backend.reset();
    audio::AudioDevice::Close();
    return launchFailed ? 1 : 0;
}
