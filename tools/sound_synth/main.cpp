// sound_synth OUTDIR: writes every sound effect and music loop of the game as WAV files into OUTDIR
// (music as music_*.wav, which tools/sound_synth/make_sounds turns into Ogg Vorbis).
#include "Sounds.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Exit codes tell a caller what happened: 2 for a wrong argument count, 1 when a sound fails, 0
// when every file is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_synth OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Pairs each file name, without its extension, with the function that makes the sound. Nothing
    // is synthesised here; the loop calls each entry in turn. The lambdas fix CountdownBeep's
    // argument so that it fits the no-argument signature.
    const std::vector<std::pair<const char*, std::function<synth::Buffer()>>> sounds{
        {"engine_hum", synth::EngineHum},
        {"shift_click", synth::ShiftClick},
        {"shift_perfect", synth::ShiftPerfect},
        {"shift_late", synth::ShiftLate},
        {"countdown_beep", [] { return synth::CountdownBeep(false); }},
        {"countdown_go", [] { return synth::CountdownBeep(true); }},
        {"no2_whoosh", synth::No2Whoosh},
        {"no2_burn", synth::No2Burn},
        {"splash", synth::Splash},
        {"bounce", synth::Bounce},
        {"crash", synth::Crash},
        {"part_clatter", synth::PartClatter},
        {"coin_tick", synth::CoinTick},
        {"button_tap", synth::ButtonTap},
        {"music_home", synth::HomeMusic},
        {"music_water", synth::WaterMusic},
        {"music_slope", synth::SlopeMusic},
        {"music_air", synth::AirMusic},
    };
    try {
        for (const auto& [name, make] : sounds) {
            // Lives for one pass, so only one sound's buffer is held here at a time.
            const synth::Buffer b = make();
            synth::WriteWav(b, dir + "/" + name + ".wav");
            std::printf("%-16s %6.3f s  %d ch  peak %.3f\n", name, static_cast<double>(b.seconds()),
                        b.channels, static_cast<double>(synth::Peak(b)));
        }
    } catch (const std::exception& e) {
        // The first exception ends the run: later sounds are not made, and files already written
        // stay in OUTDIR.
        std::fprintf(stderr, "sound_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
