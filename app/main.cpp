// The game binary. With a display it will open the window; headless (no DISPLAY / WAYLAND_DISPLAY,
// or --headless) it runs the frame loop on a fixed clock and prints what ran.
//
//   gearrush [--headless] [--seconds S] [--fps N]

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/task/Scheduler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    bool headless = false;
    double seconds = 5.0;
    int fps = 60;
};

bool ParseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gearrush: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return false;
            out.seconds = std::strtod(v, nullptr);
            if (!(out.seconds > 0.0 && out.seconds < 3600.0)) {
                std::fprintf(stderr, "gearrush: --seconds must be in (0, 3600), got %s\n", v);
                return false;
            }
        } else if (arg == "--fps") {
            const char* v = value("--fps");
            if (!v) return false;
            out.fps = std::atoi(v);
            if (out.fps < 1 || out.fps > 1000) {
                std::fprintf(stderr, "gearrush: --fps must be 1-1000, got %s\n", v);
                return false;
            }
        } else {
            std::fprintf(
                stderr, "gearrush: unknown option %s\nusage: gearrush [--headless] [--seconds S] [--fps N]\n",
                arg.c_str());
            return false;
        }
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) out.headless = true;
    return true;
}

// Counts what the loop did, so the run proves the frame order is alive end to end.
class FrameProbe final : public engine::Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (!options.headless) {
        std::printf("gearrush: the window is not built yet; running headless\n");
    }

    // Task resumptions hook into the loop before the first frame, so tasks started by the first
    // frame's code already resume in it.
    task::Scheduler::Install();
    engine::Scene::Create("Launch");
    auto* probe = engine::GameObject::Create("FrameProbe")->AddComponent<FrameProbe>();

    const float frame = 1.0f / static_cast<float>(options.fps);
    const long frames = static_cast<long>(options.seconds * options.fps + 0.5);
    for (long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i)
        engine::PlayerLoop::RunFrame(frame);

    std::printf("gearrush headless: %ld frames, %.2f s simulated, %d updates, %d fixed steps\n",
                static_cast<long>(engine::Time::frameCount()), engine::Time::timeAsDouble(), probe->updates,
                probe->fixedUpdates);

    // Quitting: behaviours hear OnApplicationQuit, then every scene is torn down (OnDisable,
    // OnDestroy) and parked tasks are dropped.
    engine::Application::NotifyQuitting();
    engine::Runtime::Reset();
    return 0;
}
