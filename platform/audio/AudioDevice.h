#pragma once

#include <string>

namespace audio {

// The one audio output, through SDL2. Its callback runs engine::AudioMixer on SDL's audio thread.
// Headless runs, CI and tests use SDL's "dummy" driver: the mixer runs in real time into a device
// that stays silent, so sources play, loop and end exactly as they would on speakers.
class AudioDevice {
public:
    struct Options {
        int sampleRate = 48000;
        int bufferFrames = 512; // about 11 ms at 48 kHz: low latency for taps and shifts
        // Use the silent driver even where a real one exists. Also chosen when CI is set or when
        // SDL_AUDIODRIVER names it.
        bool silent = false;
    };

    // Opens the device (closing one that is open). When the real driver cannot open, falls back to
    // the silent one and logs why; false only when no driver opens at all.
    static bool Open(const Options& options);
    static bool Open() { return Open(Options{}); }
    static void Close();
    static bool IsOpen();
    // The SDL driver in use ("dummy" when silent, "" when closed) and the rate it gave us.
    static std::string DriverName();
    static int SampleRate();
};

} // namespace audio
