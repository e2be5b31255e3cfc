#pragma once

#include "platform/engine/AudioClip.h"

#include <cstdint>

namespace engine {

// Which volume control a sound answers to besides the master volume.
enum class AudioGroup : std::uint8_t { Effects, Music };

// Per-source playback settings the mixer applies; AudioSource sends them whenever they change.
struct VoiceSettings {
    float volume = 1.0f; // 0 … 1
    float pitch = 1.0f;  // playback rate factor (1 = as recorded); also shifts the pitch
    bool loop = false;
    bool mute = false;
    bool paused = false;
    AudioGroup group = AudioGroup::Effects;
};

// The software mixer behind every AudioSource. The audio device (platform/audio) calls Mix() from its
// own thread; sources talk to it from the main thread. A fixed set of voices: one per playing
// source, plus its one-shots; when all are busy a new sound takes the voice of the oldest one-shot,
// or is dropped. Output is stereo float at the device's rate, run through a limiter so that the sum
// of everything playing never clips: loud moments are turned down smoothly instead.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 48;
    // The limiter's ceiling (linear) and release time: peaks above the ceiling are caught at once,
    // the gain comes back over about this many seconds.
    static constexpr float kCeiling = 0.95f;
    static constexpr float kReleaseSeconds = 0.25f;

    // Volumes 0 … 1 (clamped): master over everything, and one per group.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetGroupVolume(AudioGroup group, float volume);
    static float GroupVolume(AudioGroup group);

    // The output rate; the device sets it when it opens (default 48000 Hz).
    static void SetOutputRate(int sampleRate);
    static int OutputRate();

    // Audio thread (or a test): writes `frames` interleaved stereo frames to `out`. Allocates nothing.
    static void Mix(float* out, int frames);

    // Main thread: the calls AudioSource makes. `sourceId` names the source; one-shots scale the
    // source's volume by `volumeScale` and end on their own.
    static void Play(std::uint32_t sourceId, const AudioClipPtr& clip, const VoiceSettings& settings);
    static void PlayOneShot(std::uint32_t sourceId, const AudioClipPtr& clip, const VoiceSettings& settings,
                            float volumeScale);
    static void Update(std::uint32_t sourceId, const VoiceSettings& settings);
    // Stops the source's sound and its one-shots.
    static void Stop(std::uint32_t sourceId);
    // True while the source's own sound (not counting one-shots) is still playing.
    static bool IsPlaying(std::uint32_t sourceId);
    // Seconds into the source's own sound (0 when it does not play).
    static float Time(std::uint32_t sourceId);

    static int ActiveVoices();
    // The limiter's current gain (1 when nothing had to be turned down).
    static float LimiterGain();
    // Silences everything and restores the default volumes (tests, teardown).
    static void Reset();
};

} // namespace engine
