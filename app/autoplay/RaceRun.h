#pragma once

#include "app/autoplay/AutoplayBot.h"

#include <cstdio>
#include <string>

namespace app {

struct RaceRunSettings {
    int races = 1;
    // The player's data folder; empty: a fresh scratch folder, removed at the end.
    std::string dataDir;
    AutoplaySettings bot;
    int fps = 60;
    int width = 540;
    int height = 960;
    // A folder for a PNG of each stage of the first race; empty: nothing is rendered.
    std::string stageShots;
    // Simulated seconds a race may take before the run gives up on it.
    double raceLimitSeconds = 600.0;
};

// Plays `races` races in a row with the autoplay bot on the headless game, as fast as the machine
// allows: one line per race on `out` ("race ..."), then "summary: ... realtime_ratio=X". Returns
// the process exit code: 0 when every race finished, 1 when the launch, a level or a race failed
// (the reason goes to `err`).
int RunRaces(const RaceRunSettings& settings, std::FILE* out, std::FILE* err);

} // namespace app
