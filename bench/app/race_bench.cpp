// Headless races played by the autoplay bot, on the 2D gauge (variant LogicA), without rendering:
//   BM_HeadlessRace        one whole race per iteration (ready screen to reward collected);
//                          races_per_second and realtime_ratio (simulated over wall time).
//   BM_RaceFrame           one 20 ms frame during a race (count-down, acceleration, coasting):
//                          exactly one physics step with the game's fixed pass, and one update;
//                          allocs_per_frame counts the frames in a stage's steady state (30 frames
//                          after it began, up to the frame before the one that ends it),
//                          allocs_<stage> per stage, and allocating_frames_pct the share of those
//                          frames that allocate at all (shifts, NO2 presses and their analytics
//                          reports, the car entering or leaving the water all belong to the steady
//                          state); allocs_per_stage_change the allocations of a frame that ends a
//                          stage and sets up the next (its components, forms and routines).
//                          The bot buys upgrades between races, so a run climbs through the
//                          levels: us_<type> and allocs_<type> are the steady frames' CPU time
//                          (µs) and allocations on the water, slope and air levels.
//   BM_LaunchToInteractive the start-up and the first level's load, up to the first frame that
//                          takes the start tap, with the off-screen renderer drawing every frame
//                          (a returning player: no panorama tour before the ready screen).
// Each benchmark runs on one core (the game loop is single-threaded; races on N cores are N
// processes: see the README).

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/RaceSession.h"
#include "app/harness/HeadlessGame.h"
#include "bench/common/MeasureAllocations.h"
#include "game/car/CarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceStartHandleSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIRenderFeature.h"
#include "tests/game/data/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

using Stage = app::RaceSession::Stage;

Game::Car::CarEntity* PlayerCar() { return Game::Level::LevelCarSystem::CurrentPlayerCar(); }

// A launched game on a fresh save with the 2D gauge, and the bot at the controls.
struct BotGame {
    GameTest::ScratchFolder folder;
    app::HeadlessGame game;
    app::AutoplayBot bot;

    explicit BotGame(float frameSeconds)
        : game(Settings(folder.path(), frameSeconds)), bot(BotSettings(), PlayerCar) {
        game.EditSave([](Game::GameSystem::GameDataSystem& data) { data.VariantName("LogicA"); });
        game.Launch();
        engine::Input::SetSource(&bot);
    }
    ~BotGame() {
        engine::Input::SetSource(nullptr);
        game.Quit();
    }
    // Undrawn by default, as `--races` runs: nothing reads the frames.
    static app::AutoplaySettings BotSettings() {
        app::AutoplaySettings s;
        s.buyUpgrades = true;
        return s;
    }
    static app::HeadlessGame::Settings Settings(const std::string& dir, float frameSeconds,
                                                bool draws = false) {
        app::HeadlessGame::Settings s;
        s.dataDir = dir;
        s.frameSeconds = frameSeconds;
        s.journal = false;
        s.draws = draws;
        return s;
    }
};

bool Racing(Stage stage) {
    return stage == Stage::Countdown || stage == Stage::Gauge || stage == Stage::Coasting;
}

void BM_HeadlessRace(benchmark::State& state) {
    BotGame play(1.0f / 60.0f);
    double simulated = 0.0;
    for (auto _ : state) {
        app::RaceSession session(1, 600.0);
        const double start = engine::Time::realtimeAsDouble();
        do
            play.game.Step();
        while (session.AfterFrame());
        simulated += engine::Time::realtimeAsDouble() - start;
        if (session.Failed()) {
            state.SkipWithError(session.Failure().c_str());
            break;
        }
    }
    state.counters["races_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["realtime_ratio"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulated_s_per_race"] =
        state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RaceFrame(benchmark::State& state) {
    // 20 ms frames: one fixed step each.
    BotGame play(0.02f);
    app::RaceSession session(1 << 30, 600.0);
    std::uint64_t steadyAllocations = 0;
    std::int64_t steadyFrames = 0;
    std::int64_t allocatingFrames = 0;
    std::uint64_t stageAllocations[8] = {};
    std::int64_t stageFrames[8] = {};
    std::uint64_t changeAllocations = 0;
    std::int64_t stageChanges = 0;
    // Per level type (water, slope, air): steady frames, their CPU time and allocations.
    double typeSeconds[3] = {};
    std::uint64_t typeAllocations[3] = {};
    std::int64_t typeFrames[3] = {};
    for (auto _ : state) {
        if (!Racing(session.CurrentStage())) {
            state.PauseTiming();
            while (!Racing(session.CurrentStage()) && !session.Failed()) {
                play.game.Step();
                session.AfterFrame();
            }
            state.ResumeTiming();
            if (session.Failed()) {
                state.SkipWithError(session.Failure().c_str());
                break;
            }
        }
        const Stage stage = session.CurrentStage();
        const bool steady = session.FramesInStage() >= 30;
        const auto* level = Game::Level::SceneManager::Current();
        const int type = level ? static_cast<int>(level->LevelType()) : -1;
        const std::clock_t started = std::clock();
        support::AllocationScope scope;
        play.game.Step();
        const std::uint64_t allocations = scope.count();
        const std::clock_t ended = std::clock();
        session.AfterFrame();
        if (session.CurrentStage() != stage) {
            // The frame that ends a stage is the next stage's first: it sets that stage up.
            changeAllocations += allocations;
            ++stageChanges;
        } else if (steady) {
            steadyAllocations += allocations;
            ++steadyFrames;
            if (allocations > 0) ++allocatingFrames;
            stageAllocations[static_cast<int>(stage)] += allocations;
            stageFrames[static_cast<int>(stage)] += 1;
            if (type >= 0 && type < 3) {
                typeSeconds[type] += static_cast<double>(ended - started) / CLOCKS_PER_SEC;
                typeAllocations[type] += allocations;
                ++typeFrames[type];
            }
        }
    }
    static const char* const kTypeNames[3] = {"water", "slope", "air"};
    for (int i = 0; i < 3; ++i)
        if (typeFrames[i]) {
            state.counters[std::string("us_") + kTypeNames[i]] =
                1e6 * typeSeconds[i] / static_cast<double>(typeFrames[i]);
            state.counters[std::string("allocs_") + kTypeNames[i]] =
                static_cast<double>(typeAllocations[i]) / static_cast<double>(typeFrames[i]);
        }
    for (int i = 0; i < 8; ++i)
        if (stageFrames[i])
            state.counters[std::string("allocs_") + app::RaceSession::StageName(static_cast<Stage>(i))] =
                static_cast<double>(stageAllocations[i]) / static_cast<double>(stageFrames[i]);
    state.counters["allocating_frames_pct"] =
        steadyFrames ? 100.0 * static_cast<double>(allocatingFrames) / static_cast<double>(steadyFrames)
                     : 0.0;
    state.counters["allocs_per_stage_change"] =
        stageChanges ? static_cast<double>(changeAllocations) / static_cast<double>(stageChanges) : 0.0;
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LaunchToInteractive(benchmark::State& state) {
    std::string error;
    static std::unique_ptr<render::HeadlessContext> context = render::HeadlessContext::TryCreate(error);
    if (!context) {
        state.SkipWithError(("no headless GL context: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        GameTest::ScratchFolder folder;
        app::HeadlessGame game(BotGame::Settings(folder.path(), 1.0f / 60.0f, true));
        // A returning player: level 0 has a best distance, so no panorama tour plays before the
        // ready screen (a fresh save's first load adds the tour's seconds of flight).
        game.EditSave([](Game::GameSystem::GameDataSystem& data) { data.SetHighestScore(120); });
        state.ResumeTiming();
        render::GlBackend backend(true);
        render::RenderSystem renderer(backend);
        renderer.Install();
        render::UIRenderFeature::AddTo(render::RenderPipelineAsset::active());
        const bool launched = game.Launch();
        const bool ready = launched && game.RunUntil([] {
            return Game::Race::RaceStartHandleSystem::Get() &&
                   Game::UI::UIUtility::IsFormOpened(Game::UI::HomeForm::UniqueId());
        });
        state.PauseTiming();
        if (!ready) state.SkipWithError("the game did not reach its ready screen");
        game.Quit();
        state.ResumeTiming();
        if (!ready) break;
    }
}
BENCHMARK(BM_LaunchToInteractive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
