/*
 * Mixes the active voices into an interleaved stereo buffer and runs the sum through a peak
 * limiter. Control calls and Mix share one MixerState, and its mutex is held while voices or
 * volumes are touched, so a settings change lands between two buffers. A source owns at most one
 * main voice, which Play restarts, while its one-shots take further slots. A slot is given back
 * when its sound ends, on Stop or on Reset, and a one-shot's slot can also be taken over by a
 * newer sound.
 */
#include "platform/engine/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

// Volume changes glide over this time so a jump (a tween step, a mute) does not click.
constexpr float kGainGlideSeconds = 0.005f;

// A reusable slot. While active is true, clip is non-null, because Play and PlayOneShot turn away
// null clips; MixVoice and Time rely on this.
struct Voice {
    bool active = false;
    bool oneShot = false;
    std::uint32_t sourceId = 0;
    std::uint64_t order = 0; // start order, for stealing the oldest one-shot
    AudioClipPtr clip;
    double position = 0.0; // in clip frames
    VoiceSettings settings;
    float scale = 1.0f;
    float gain = 0.0f; // applied gain, gliding towards the target
};

// The helpers below that take a MixerState do not lock it themselves. Their caller must already
// hold the lock, which is not recursive.
struct MixerState {
    std::mutex lock;
    std::array<Voice, AudioMixer::kMaxVoices> voices;
    std::uint64_t nextOrder = 1;
    float master = 1.0f;
    std::array<float, 2> groups{1.0f, 1.0f};
    int rate = 48000;
    float limiterGain = 1.0f;
};

MixerState& M() {
    static MixerState state;
    return state;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The scale is not capped at 1, so the result may exceed 1: volume 1, scale 2, group 0.8 and
// master 1 give 1.6. The limiter in Mix deals with the excess.
float TargetGain(const MixerState& m, const Voice& v) {
    if (v.settings.mute) return 0.0f;
    return Clamp01(v.settings.volume) * v.scale * m.groups[static_cast<std::size_t>(v.settings.group)] *
           m.master;
}

Voice* MainVoice(MixerState& m, std::uint32_t sourceId) {
    for (Voice& v : m.voices)
        if (v.active && !v.oneShot && v.sourceId == sourceId) return &v;
    return nullptr;
}

// Prefers an idle slot, then the oldest one-shot. Main voices are never stolen, so the result is
// null when they fill every slot, and the new sound is then dropped.
Voice* FreeVoice(MixerState& m) {
    Voice* oldestOneShot = nullptr;
    for (Voice& v : m.voices) {
        if (!v.active) return &v;
        if (v.oneShot && (!oldestOneShot || v.order < oldestOneShot->order)) oldestOneShot = &v;
    }
    return oldestOneShot;
}

void Start(MixerState& m, Voice& v, std::uint32_t sourceId, const AudioClipPtr& clip,
           const VoiceSettings& settings, bool oneShot, float scale) {
    v.active = true;
    v.oneShot = oneShot;
    v.sourceId = sourceId;
    v.order = m.nextOrder++;
    v.clip = clip;
    v.position = 0.0;
    v.settings = settings;
    v.scale = scale < 0.0f ? 0.0f : scale;
    // Starts at the target instead of gliding up from 0, which would soften the attack. Needs
    // settings and scale set first.
    v.gain = TargetGain(m, v);
}

// Adds one voice into the stereo buffer; returns false when the sound has ended.
bool MixVoice(const MixerState& m, Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const std::vector<float>& data = clip.data();
    const int length = clip.samples();
    const int channels = clip.channels();
    // Without this, an empty clip would be read at index 0.
    if (length == 0) return false;
    // Clip frames per output frame: a 44100 Hz clip at a 48000 Hz output and pitch 1 advances
    // 0.91875. The floor on pitch keeps the position moving forward even for zero or negative
    // values.
    const double step = static_cast<double>(clip.frequency()) / static_cast<double>(m.rate) *
                        static_cast<double>(std::max(v.settings.pitch, 0.01f));
    const float target = TargetGain(m, v);
    // The share of the remaining gap closed per output frame. At 48000 Hz the glide constant spans
    // 240 frames, after which about 63% of a change is done.
    const float glide = 1.0f - std::exp(-1.0f / (kGainGlideSeconds * static_cast<float>(m.rate)));
    for (int f = 0; f < frames; ++f) {
        const int i = static_cast<int>(v.position);
        const float t = static_cast<float>(v.position - static_cast<double>(i));
        int j = i + 1;
        // The last frame blends towards the first one when looping, so the seam is smooth, and
        // towards silence (-1) otherwise.
        if (j >= length) j = v.settings.loop ? 0 : -1;
        float left, right;
        const std::size_t a = static_cast<std::size_t>(i) * static_cast<std::size_t>(channels);
        if (channels == 1) {
            const float s0 = data[a];
            const float s1 = j >= 0 ? data[static_cast<std::size_t>(j)] : 0.0f;
            left = right = s0 + (s1 - s0) * t;
        } else {
            const std::size_t b = static_cast<std::size_t>(j >= 0 ? j : 0) * 2;
            const float l1 = j >= 0 ? data[b] : 0.0f;
            const float r1 = j >= 0 ? data[b + 1] : 0.0f;
            left = data[a] + (l1 - data[a]) * t;
            right = data[a + 1] + (r1 - data[a + 1]) * t;
        }
        v.gain += (target - v.gain) * glide;
        out[2 * f] += left * v.gain;
        out[2 * f + 1] += right * v.gain;
        v.position += step;
        if (v.position >= static_cast<double>(length)) {
            if (!v.settings.loop) return false;
            // Keeps the fraction, so loops stay in time: position 100.4 in a 100-frame clip
            // becomes 0.4. The remainder also copes with a step longer than the whole clip.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
    }
    return true;
}

} // namespace

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard guard(M().lock);
    M().master = Clamp01(volume);
}
float AudioMixer::MasterVolume() {
    std::lock_guard guard(M().lock);
    return M().master;
}
void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    std::lock_guard guard(M().lock);
    M().groups[static_cast<std::size_t>(group)] = Clamp01(volume);
}
float AudioMixer::GroupVolume(AudioGroup group) {
    std::lock_guard guard(M().lock);
    return M().groups[static_cast<std::size_t>(group)];
}

void AudioMixer::SetOutputRate(int sampleRate) {
    std::lock_guard guard(M().lock);
    // The rate is a divisor in the mixing maths, so zero and negative values leave the old one in
    // place.
    if (sampleRate > 0) M().rate = sampleRate;
}
int AudioMixer::OutputRate() {
    std::lock_guard guard(M().lock);
    return M().rate;
}

void AudioMixer::Mix(float* out, int frames) {
    MixerState& m = M();
    // Voices add to the buffer, so it must start silent. It belongs to the caller and needs no
    // lock.
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard guard(m.lock);
    for (Voice& v : m.voices) {
        // A paused voice keeps its slot and position and resumes where it stopped.
        if (!v.active || v.settings.paused) continue;
        if (!MixVoice(m, v, out, frames)) {
            v.active = false;
            v.clip.reset();
        }
    }
    // The limiter: a peak over the ceiling lowers the gain at once (so nothing clips), then the
    // gain recovers smoothly.
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(m.rate)));
    float gain = m.limiterGain;
    for (int f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Recovery comes before the ceiling test, so the gain used on this frame already respects
        // the ceiling. A peak at twice the ceiling brings the gain to 0.5 at most, and both
        // channels share it, which preserves the stereo balance.
        gain += (1.0f - gain) * release;
        if (peak * gain > kCeiling) gain = kCeiling / peak;
        l *= gain;
        r *= gain;
    }
    // Carried into the next buffer so that recovery continues without a jump at the boundary.
    m.limiterGain = gain;
}

void AudioMixer::Play(std::uint32_t sourceId, const AudioClipPtr& clip, const VoiceSettings& settings) {
    if (!clip) return;
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    Voice* v = MainVoice(m, sourceId);
    if (!v) v = FreeVoice(m);
    if (v) Start(m, *v, sourceId, clip, settings, false, 1.0f);
}

void AudioMixer::PlayOneShot(std::uint32_t sourceId, const AudioClipPtr& clip, const VoiceSettings& settings,
                             float volumeScale) {
    if (!clip) return;
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    if (Voice* v = FreeVoice(m)) {
        VoiceSettings once = settings;
        // A looping one-shot would never end by itself, and a paused source must not hold back its
        // one-shots.
        once.loop = false;
        once.paused = false;
        Start(m, *v, sourceId, clip, once, true, volumeScale);
    }
}

void AudioMixer::Update(std::uint32_t sourceId, const VoiceSettings& settings) {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    for (Voice& v : m.voices) {
        if (!v.active || v.sourceId != sourceId) continue;
        // One-shots follow the source's volume, mute, pitch and group, but keep their own loop and
        // pause flags.
        const bool loop = v.oneShot ? false : settings.loop;
        const bool paused = v.oneShot ? v.settings.paused : settings.paused;
        v.settings = settings;
        v.settings.loop = loop;
        v.settings.paused = paused;
    }
}

void AudioMixer::Stop(std::uint32_t sourceId) {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    // Ends the main voice and the source's one-shots alike.
    for (Voice& v : m.voices)
        if (v.active && v.sourceId == sourceId) {
            v.active = false;
            v.clip.reset();
        }
}

bool AudioMixer::IsPlaying(std::uint32_t sourceId) {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    const Voice* v = MainVoice(m, sourceId);
    // One-shots do not count, and a paused main voice reads as not playing.
    return v && !v->settings.paused;
}

float AudioMixer::Time(std::uint32_t sourceId) {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    const Voice* v = MainVoice(m, sourceId);
    // Measured in the clip's own time, whatever the pitch: frame 22050 of a 44100 Hz clip reads
    // 0.5.
    return v ? static_cast<float>(v->position / static_cast<double>(v->clip->frequency())) : 0.0f;
}

int AudioMixer::ActiveVoices() {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    // Paused voices are included, as they still occupy slots.
    return static_cast<int>(
        std::count_if(m.voices.begin(), m.voices.end(), [](const Voice& v) { return v.active; }));
}

float AudioMixer::LimiterGain() {
    std::lock_guard guard(M().lock);
    return M().limiterGain;
}

void AudioMixer::Reset() {
    MixerState& m = M();
    std::lock_guard guard(m.lock);
    for (Voice& v : m.voices) {
        v.active = false;
        v.clip.reset();
    }
    // The output rate and the start-order counter are left as they are.
    m.master = 1.0f;
    m.groups = {1.0f, 1.0f};
    m.limiterGain = 1.0f;
}

} // namespace engine
