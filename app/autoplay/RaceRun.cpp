/*
 * Plays a batch of races without a window and prints a line for each and a summary. RunRaces picks
 * a save folder, seeds the random stream, launches the game, and only then installs the bot as the
 * input source. Each turn of the loop steps the game one frame and lets the session look at the
 * result, until the session says to stop. Stage screenshots are taken inside that loop, and the
 * bot is detached before the game quits.
 */
#include "app/autoplay/RaceRun.h"

#include "app/autoplay/RaceSession.h"
#include "app/harness/HeadlessGame.h"
#include "game/car/CarEntity.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIRenderFeature.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace app {

namespace {

// A save folder of its own: every run with a seed starts from the same fresh save.
class ScratchSave {
public:
    // mkdtemp creates the folder and replaces the X's in the string in place. On failure path
    // stays empty, which RunRaces checks for.
    ScratchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearrush-races-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchSave() {
        // With an error code, remove_all reports a failed removal through it instead of throwing
        // out of the destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the same folder when it is destroyed, while the other object still uses
    // it.
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;
    std::string path;
};

// The frame of each stage of the first race that the stage screenshots capture (frames into it).
struct StageShot {
    RaceSession::Stage stage;
    long frame;
};
// The loop waits for one entry at a time, so they must stand in the order the race reaches them;
// an entry that is not matched holds back those after it.
constexpr std::array<StageShot, 6> kStageShots{{{RaceSession::Stage::Home, 20},
                                                {RaceSession::Stage::Countdown, 100},
                                                {RaceSession::Stage::Gauge, 50},
                                                {RaceSession::Stage::Coasting, 50},
                                                {RaceSession::Stage::Result, 110},
                                                {RaceSession::Stage::CoinFlight, 25}}};

// The off-screen renderer of the stage screenshots.
struct Renderer {
    // Members are built in this order and destroyed in reverse: the backend comes after the
    // context, and the system takes a reference to the backend.
    render::HeadlessContext context;
    render::GlBackend backend{true};
    render::RenderSystem system{backend};
    Renderer() {
        system.Install();
        render::UIRenderFeature::AddTo(render::RenderPipelineAsset::active());
    }
};

} // namespace

int RunRaces(const RaceRunSettings& settings, std::FILE* out, std::FILE* err) {
    // Declared before the game so that it is destroyed after it, which keeps the folder in place
    // for the game's whole life. It stays null when the caller names a data folder, and that
    // folder is not removed.
    std::unique_ptr<ScratchSave> scratch;
    std::string dataDir = settings.dataDir;
    if (dataDir.empty()) {
        scratch = std::make_unique<ScratchSave>();
        if (scratch->path.empty()) {
            std::fprintf(err, "gearrush: cannot make a scratch folder for the races' save\n");
            return 1;
        }
        dataDir = scratch->path;
    }
    // The game's own random stream (the variant draw among others) follows the seed too.
    math::Random::Default().Seed(settings.bot.seed);

    HeadlessGame::Settings gameSettings;
    gameSettings.dataDir = dataDir;
    gameSettings.frameSeconds = 1.0f / static_cast<float>(settings.fps);
    gameSettings.width = settings.width;
    gameSettings.height = settings.height;
    gameSettings.journal = false;
    // Only the stage screenshots read the frames; without them the effects are not simulated.
    gameSettings.draws = !settings.stageShots.empty();
    HeadlessGame game(gameSettings);

    // Started before Launch, so the wall time in the summary includes loading and renderer set-up.
    const auto wallStart = std::chrono::steady_clock::now();
    if (!game.Launch()) {
        std::fprintf(err, "gearrush: launch failed: %s\n", Game::ProcedureLaunch::FailureMessage().c_str());
        return 1;
    }
    std::unique_ptr<Renderer> renderer;
    if (!settings.stageShots.empty()) {
        try {
            renderer = std::make_unique<Renderer>();
        } catch (const std::runtime_error& e) {
            std::fprintf(err, "gearrush: %s\n", e.what());
            return 1;
        }
    }
    // The car is looked up anew at each call, so the bot holds no pointer to a car from an earlier
    // level.
    AutoplayBot bot(settings.bot, [] { return Game::Level::LevelCarSystem::CurrentPlayerCar(); });
    engine::Input::SetSource(&bot);

    RaceSession session(settings.races, settings.raceLimitSeconds);
    session.onRace = [out](const RaceRecord& race) {
        std::fprintf(out, "%s\n", FormatRace(race).c_str());
        // Flushed per race, so a reader on a pipe sees each line at once rather than when the
        // buffer fills.
        std::fflush(out);
    };
    std::vector<math::Color32> pixels;
    std::size_t nextShot = 0;
    bool more = true;
    while (more) {
        game.Step();
        more = session.AfterFrame();
        // The index test must come before the table is read below. Once a race is on record no
        // more shots are taken, even if some are left.
        if (!renderer || nextShot >= kStageShots.size() || !session.Races().empty()) continue;
        const StageShot& shot = kStageShots[nextShot];
        // Both must match exactly, so a shot is tied to a single frame: the Home entry fires when
        // the session counts 20 frames in that stage.
        if (session.CurrentStage() != shot.stage || session.FramesInStage() != shot.frame) continue;
        int w = 0, h = 0;
        renderer->backend.ReadScreen(pixels, w, h);
        const std::string file =
            settings.stageShots + "/stage-" + RaceSession::StageName(shot.stage) + ".png";
        try {
            render::WritePng(file, pixels, w, h);
            std::fprintf(out, "gearrush: wrote %s\n", file.c_str());
        } catch (const std::runtime_error& e) {
            std::fprintf(err, "gearrush: %s\n", e.what());
        }
        // Moves on even when the write failed, so an unwritable folder costs one message per shot
        // and neither stops the races nor changes the exit code.
        ++nextShot;
    }
    // The game is left where a player would leave it: on the next level's ready screen, with no
    // load half done.
    if (!session.Failed())
        game.RunUntil([] {
            // A missing flow also ends the wait, since there is then no load to wait for.
            const auto* flow = Game::GameSystem::LevelMainSystem::Get();
            return !flow || flow->Status() != Game::GameSystem::LevelMainSystem::LoadStatus::Loading;
        });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = engine::Time::realtimeAsDouble();
    const auto played = static_cast<double>(session.Races().size());
    // Ten races in 4 s of wall time print 2.50 races per second, and 120 s simulated in that time
    // a ratio of 30.0; a zero wall time prints 0 instead of dividing.
    std::fprintf(out,
                 "summary: races=%zu frames=%ld simulated=%.2fs wall=%.3fs races_per_second=%.2f "
                 "realtime_ratio=%.1f\n",
                 session.Races().size(), game.Frame(), simulated, wall, wall > 0.0 ? played / wall : 0.0,
                 wall > 0.0 ? simulated / wall : 0.0);
    // The bot is a local and the source was given as a plain pointer, so it is taken back before
    // the bot goes out of scope.
    engine::Input::SetSource(nullptr);
    if (session.Failed()) std::fprintf(err, "gearrush: %s\n", session.Failure().c_str());
    game.Quit();
    renderer.reset();
    return session.Failed() ? 1 : 0;
}

} // namespace app
