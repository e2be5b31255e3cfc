#pragma once

// The game binary's options. To add one: a field here, one line in Options.cpp's table.

#include "app/OptionParser.h"

#include <string>

namespace app {

struct Options {
    bool headless = false; // no window even when a display is there
    bool debug = false;    // the debug console may be shown (F1 or a four-finger tap) in any non-player build
    double seconds = 5.0;  // simulated seconds of a headless run (s)
    // --seconds or --frames was given: a headless run of the game then plays that long instead of
    // a race.
    bool runLengthGiven = false;
    int fps = 60; // frames per simulated second of a headless run (Hz)
    // Where the save and the analytics files go; empty: $GEARRUSH_DATA_DIR, else the user's data
    // folder. Tests, headless runs and CI point it at a scratch folder.
    std::string dataDir;
    // A scene to play instead of the launch flow: "Assets/Game/Scene/<scene>.scene".
    std::string scene;
    // Frames to play (0: seconds × fps headless, until the window closes otherwise).
    long frames = 0;
    // A PNG of the last frame is written here at the end of the run.
    std::string screenshot;
    // Scripted pointer input for a headless run (engine::ScriptedInput's text form).
    std::string input;
    // Headless races played by the autoplay bot, one result line each (0: not given; a headless run
    // of the game without --scene, --frames, --seconds or --input plays one).
    int races = 0;
    // Seeds the bot's errors and the game's random stream: the same seed replays the same races.
    long seed = 1;
    // Spread of the bot's shift taps around the Perfect window's middle (ms of game time).
    double shiftErrorMs = 40.0;
    // Where the races write a screenshot of each stage (home, countdown, gauge, coasting, result,
    // coin flight) of their first race; empty: no screenshots, and no rendering at all.
    std::string stageShots;
    int width = 540;  // window or headless screen (pixels)
    int height = 960; // (pixels)

    // Frames a headless run simulates: `frames` when given, else seconds × fps rounded to the
    // nearest frame (5 s when no seconds were given).
    long Frames() const;
    // Whether this run plays races with the autoplay bot, and how many.
    int RacesToPlay() const;
};

// Fills `out` from the command line. On Error, `message` holds what was wrong followed by the
// usage; on Help, the usage alone. Values that parse but cannot be honoured are refused too: a
// frame rate so low that the frame clock would clamp each frame (less time simulated than asked
// for), or a run shorter than one frame.
OptionParser::Result ParseOptions(int argc, const char* const* argv, Options& out, std::string& message);

} // namespace app
