#pragma once

// The game binary's options. To add one: a field here, one line in Options.cpp's table.

#include "app/OptionParser.h"

#include <string>

namespace app {

struct Options {
    bool headless = false; // no window even when a display is there
    double seconds = 5.0;  // simulated seconds of a headless run (s)
    int fps = 60;          // frames per simulated second of a headless run (Hz)
    // Where the save and the analytics files go; empty: $GEARRUSH_DATA_DIR, else the user's data
    // folder. Tests, headless runs and CI point it at a scratch folder.
    std::string dataDir;
    std::string scene;      // a scene asset to run instead of the game ("WidgetGallery")
    std::string screenshot; // headless: write the last frame to this PNG file
    std::string input;      // headless: pointer events from this script ("<frame> down|up|move <id> <x> <y>")

    // Frames a headless run simulates: seconds × fps, rounded to the nearest frame.
    long Frames() const;
};

// Fills `out` from the command line. On Error, `message` holds what was wrong followed by the
// usage; on Help, the usage alone. Values that parse but cannot be honoured are refused too: a
// frame rate so low that the frame clock would clamp each frame (less time simulated than asked
// for), or a run shorter than one frame.
OptionParser::Result ParseOptions(int argc, const char* const* argv, Options& out, std::string& message);

} // namespace app
