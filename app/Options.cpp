/*
 * Turns the command line into an Options value and derives from it how many frames and races a run
 * plays. ParseOptions binds the fields to a parser's table, parses, then rejects a length that
 * rounds to no frame at all. RacesToPlay leans on runLengthGiven, which ParseOptions sets after
 * parsing, so ask it only once the Options have been filled.
 */
#include "app/Options.h"

#include "platform/engine/Time.h"

#include <cmath>
#include <cstdio>

namespace app {

// 0.01 s at 60 fps is 0.6 and rounds to 1 frame; 0.008 s is 0.48 and rounds to 0, which
// ParseOptions refuses.
long Options::Frames() const { return frames > 0 ? frames : std::lround(seconds * fps); }

int Options::RacesToPlay() const {
    // An explicit count wins over everything below, even without headless or together with a
    // scene.
    if (races > 0) return races;
    const bool plainGame = scene.empty() && !runLengthGiven && input.empty();
    return headless && plainGame ? 1 : 0;
}

// The 1e-6 taken off before ceil absorbs floating-point error: a maximum step of a third of a
// second could give 3.0000001, which must become 3 and not 4.
OptionParser::Result ParseOptions(int argc, const char* const* argv, Options& out, std::string& message) {
    // The frame clock clamps a frame to Time::maximumDeltaTime(); any slower rate would lose time.
    const int minFps = static_cast<int>(std::ceil(1.0 / engine::Time::maximumDeltaTime() - 1e-6));

    OptionParser parser("gearrush");
    parser.Flag("--headless", out.headless, "run the frame loop without a window")
        .Flag("--debug", out.debug, "allow the debug console (F1 or a four-finger tap) in a release build")
        .Number("--seconds", out.seconds, 0.0, 3600.0, "S", "simulated seconds of a headless run (default 5)")
        .Integer("--fps", out.fps, minFps, 1000, "N", "frames per simulated second (default 60)")
        .Text("--data-dir", out.dataDir, "PATH",
              "folder for the save and analytics files (default $GEARRUSH_DATA_DIR, else the user's data "
              "folder)")
        .Text("--scene", out.scene, "NAME", "play Assets/Game/Scene/NAME.scene instead of the launch flow")
        .Integer("--frames", out.frames, 1L, 10000000L, "N",
                 "frames to play (default: --seconds x --fps headless)")
        .Text("--screenshot", out.screenshot, "FILE", "write a PNG of the last frame")
        .Text("--input", out.input, "FILE",
              "scripted pointer input: lines of '<frame> down|up|move <id> <x> <y>'")
        .Integer("--races", out.races, 1, 1000000, "N",
                 "play N races headless with the autoplay bot and print one line each (the default of a "
                 "headless run of the game)")
        .Integer("--seed", out.seed, 0L, 4294967295L, "S", "seed of the races' randomness (default 1)")
        .Number("--shift-error", out.shiftErrorMs, 0.0, 2000.0, "MS",
                "spread of the bot's shift taps around the Perfect window (default 40)")
        .Text("--stage-shots", out.stageShots, "DIR",
              "write a PNG of each race stage of the first race into DIR (renders the races)")
        .Integer("--width", out.width, 16, 8192, "W",
                 "window or headless screen width in pixels (default 540)")
        .Integer("--height", out.height, 16, 8192, "H",
                 "window or headless screen height in pixels (default 960)");

    const OptionParser::Result result = parser.Parse(argc, argv);
    // Set before the early returns, so it is filled on Help and Error too.
    out.runLengthGiven = parser.Seen("--seconds") || parser.Seen("--frames");
    if (result == OptionParser::Result::Help) {
        message = parser.Usage();
        return result;
    }
    if (result == OptionParser::Result::Error) {
        message = parser.error() + "\n" + parser.Usage();
        return result;
    }
    // --frames accepts nothing below 1, so it is the seconds path that lands here, for instance
    // with --seconds 0.
    if (out.Frames() < 1) {
        char text[128];
        std::snprintf(text, sizeof text, "gearrush: --seconds %g at --fps %d is less than one frame\n",
                      out.seconds, out.fps);
        message = text + parser.Usage();
        return OptionParser::Result::Error;
    }
    message.clear();
    return result;
}

} // namespace app
