// The game binary. With a display it will open the window; headless (no DISPLAY / WAYLAND_DISPLAY,
// or --headless) it runs the frame loop on a fixed clock and prints what ran.
//
//   gearrush [--headless] [--seconds S] [--fps N] [--data-dir PATH]   (--help lists the options; app/Options.cpp holds them)

#include "app/Options.h"
#include "app/SceneRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/task/Scheduler.h"

#include <cstdio>
#include <cstdlib>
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
    // Before anything asks for it: the save and the analytics files go there.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) options.headless = true;
    if (!options.scene.empty()) return app::RunScene(options);
    if (!options.headless) {
        std::printf("gearrush: the window is not built yet; running headless\n");
    }

    // Task resumptions hook into the loop before the first frame, so tasks started by the first
    // frame's code already resume in it.
    task::Scheduler::Install();
    engine::Scene::Create("Launch");
    auto* probe = engine::GameObject::Create("FrameProbe")->AddComponent<FrameProbe>();

    const float frame = 1.0f / static_cast<float>(options.fps);
    const long frames = options.Frames();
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
