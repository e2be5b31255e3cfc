// The game binary. With a display it opens the portrait window; headless (no DISPLAY /
// WAYLAND_DISPLAY, or --headless) the same renderer draws off-screen on a fixed frame clock.
//
//   gearrush [--headless] [--scene NAME] [--frames N] [--screenshot FILE] [--input FILE]
//            [--seconds S] [--fps N] [--width W] [--height H] [--data-dir PATH] [--debug]
//            [--races N] [--seed S] [--shift-error MS] [--stage-shots DIR]
//
// A headless run of the game (no --scene, --frames, --seconds or --input), or any run with --races,
// plays races with the autoplay bot as fast as the machine allows and prints one line per race.
//   (--help lists the options; app/Options.cpp holds them)

#include "app/Options.h"
#include "app/SceneRunner.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/RaceSession.h"
#include "app/camerarig/CameraRigDemo.h"
#include "app/showcase/ShowcaseScene.h"
#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LaunchScene.h"
#include "game/race/ProcedureLaunch.h"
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
#include "platform/math/Random.h"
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

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A save folder of its own for a race run: removed at the end, so every run with a seed starts from
// the same fresh save.
class ScratchSave {
public:
    ScratchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearrush-races-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchSave() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;
    std::string path;
};

// The frame of each stage of the first race that --stage-shots captures (frames into the stage).
struct StageShot {
    app::RaceSession::Stage stage;
    long frame;
};
constexpr std::array<StageShot, 6> kStageShots{{{app::RaceSession::Stage::Home, 20},
                                                {app::RaceSession::Stage::Countdown, 100},
                                                {app::RaceSession::Stage::Gauge, 50},
                                                {app::RaceSession::Stage::Coasting, 50},
                                                {app::RaceSession::Stage::Result, 110},
                                                {app::RaceSession::Stage::CoinFlight, 25}}};

} // namespace

int main(int argc, char** argv) {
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
    const int races = options.RacesToPlay();
    // Before anything asks for it: the save and the analytics files go there. Races without a data
    // folder start from a fresh save of their own.
    std::unique_ptr<ScratchSave> scratch;
    if (options.dataDir.empty() && races > 0) {
        scratch = std::make_unique<ScratchSave>();
        if (scratch->path.empty()) {
            std::fprintf(stderr, "gearrush: cannot make a scratch folder for the races' save\n");
            return 1;
        }
        options.dataDir = scratch->path;
    }
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    // Races render only to take their stage screenshots.
    const bool render = races == 0 || !options.stageShots.empty();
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
        if (options.headless && render)
            headless = std::make_unique<render::HeadlessContext>();
        else if (!options.headless)
            window = std::make_unique<render::Window>("GearRush", options.width, options.height);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "gearrush: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<render::GlBackend> backend;
    std::unique_ptr<render::RenderSystem> renderer;
    if (render || window) {
        backend = std::make_unique<render::GlBackend>(options.headless);
        renderer = std::make_unique<render::RenderSystem>(*backend);
        renderer->Install();
    }
    engine::Input::Install();
    if (!options.input.empty()) engine::Input::SetSource(&script);
    app::AutoplaySettings botSettings;
    botSettings.seed = static_cast<std::uint32_t>(options.seed);
    botSettings.shiftErrorMs = static_cast<float>(options.shiftErrorMs);
    app::AutoplayBot bot(botSettings, [] { return Game::Level::LevelCarSystem::CurrentPlayerCar(); });
    if (races > 0) {
        engine::Input::SetSource(&bot);
        math::Random::Default().Seed(botSettings.seed);
    }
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

    const float fixedFrame = 1.0f / static_cast<float>(options.fps);
    if (races > 0) {
        // As fast as the machine allows, on the fixed clock: every wait of the game, the count-down
        // included, takes simulated time only.
        app::RaceSession session(races, 600.0);
        session.onRace = [](const app::RaceRecord& race) {
            std::printf("%s\n", app::FormatRace(race).c_str());
            std::fflush(stdout);
        };
        std::vector<math::Color32> shot;
        std::size_t nextShot = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        bool more = true;
        while (more && !engine::Application::isQuitRequested()) {
            if (window) window->PollEvents();
            engine::PlayerLoop::RunFrame(fixedFrame);
            more = session.AfterFrame();
            if (backend && nextShot < kStageShots.size() && session.Races().empty() &&
                session.CurrentStage() == kStageShots[nextShot].stage &&
                session.FramesInStage() == kStageShots[nextShot].frame) {
                int w = 0, h = 0;
                backend->ReadScreen(shot, w, h);
                const std::string file = options.stageShots + "/" +
                                         app::RaceSession::StageName(kStageShots[nextShot].stage) + ".png";
                try {
                    render::WritePng(file, shot, w, h);
                    std::printf("gearrush: wrote %s\n", file.c_str());
                } catch (const std::runtime_error& e) {
                    std::fprintf(stderr, "gearrush: %s\n", e.what());
                }
                ++nextShot;
            }
            if (window) window->Swap();
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double simulated = engine::Time::realtimeAsDouble();
        const auto played = static_cast<double>(session.Races().size());
        std::printf("summary: races=%zu frames=%ld simulated=%.2fs wall=%.3fs races_per_second=%.2f "
                    "realtime_ratio=%.1f\n",
                    session.Races().size(), static_cast<long>(engine::Time::frameCount()), simulated, wall,
                    wall > 0.0 ? played / wall : 0.0, wall > 0.0 ? simulated / wall : 0.0);
        if (session.Failed()) std::fprintf(stderr, "gearrush: %s\n", session.Failure().c_str());
        engine::Application::NotifyQuitting();
        engine::Runtime::Reset();
        renderer.reset();
        backend.reset();
        return session.Failed() ? 1 : 0;
    }

    // Headless: a fixed clock, so a run is the same every time. Windowed: the measured frame time,
    // until the window closes or the frames asked for have been played.
    const long frames = options.headless || options.frames > 0 ? options.Frames() : -1;
    auto last = std::chrono::steady_clock::now();
    std::vector<math::Color32> pixels;
    int shotWidth = 0, shotHeight = 0;
    for (long i = 0; (frames < 0 || i < frames) && !engine::Application::isQuitRequested(); ++i) {
        float dt = fixedFrame;
        if (window) {
            window->PollEvents();
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::PlayerLoop::RunFrame(dt);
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
