/*
 * Holds one source's clip and playback settings and forwards them to the mixer under a unique id.
 * Setters ignore an unchanged value; otherwise they store it and send the whole VoiceSettings
 * through Push(). Voices and playback position live in AudioMixer, so isPlaying() and time() ask
 * there.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/FieldVisitor.h"

#include <algorithm>

namespace engine {
namespace {
// The counter is not atomic, so sources must all be created on one thread.
std::uint32_t NextSourceId() {
    static std::uint32_t next = 1;
    return next++;
}
} // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), settings_(other.settings_), id_(NextSourceId()) {
    // The fresh id keeps the copy from controlling the original's voices; clearing paused keeps it
    // from inheriting a pause.
    settings_.paused = false;
}

// Voices belong to the mixer, so a looping sound could outlive the source without this.
AudioSource::~AudioSource() { AudioMixer::Stop(id_); }

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    AudioMixer::Stop(id_);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Clamped before the comparison: 1.5 on a source already at 1 becomes 1 and sends nothing.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == settings_.volume) return;
    settings_.volume = volume;
    Push();
}
void AudioSource::SetPitch(float pitch) {
    if (pitch == settings_.pitch) return;
    settings_.pitch = pitch;
    Push();
}
void AudioSource::SetLoop(bool loop) {
    if (loop == settings_.loop) return;
    settings_.loop = loop;
    Push();
}
void AudioSource::SetMute(bool mute) {
    if (mute == settings_.mute) return;
    settings_.mute = mute;
    Push();
}
void AudioSource::SetOutputGroup(AudioGroup group) {
    if (group == settings_.group) return;
    settings_.group = group;
    Push();
}

void AudioSource::Play() {
    // An earlier Pause() would otherwise carry over into the new sound.
    settings_.paused = false;
    AudioMixer::Play(id_, clip_, settings_);
}
void AudioSource::Stop() {
    settings_.paused = false;
    AudioMixer::Stop(id_);
}
void AudioSource::Pause() {
    settings_.paused = true;
    Push();
}
void AudioSource::UnPause() {
    settings_.paused = false;
    Push();
}
void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioMixer::PlayOneShot(id_, clip, settings_, volumeScale);
}
bool AudioSource::isPlaying() const { return AudioMixer::IsPlaying(id_); }
float AudioSource::time() const { return AudioMixer::Time(id_); }

void AudioSource::Push() { AudioMixer::Update(id_, settings_); }

void AudioSource::Visit(FieldVisitor& visitor) {
    Component::Visit(visitor);
    visitor.Field("volume", settings_.volume);
    visitor.Field("pitch", settings_.pitch);
    visitor.Field("loop", settings_.loop);
    visitor.Field("mute", settings_.mute);
    visitor.Field("outputGroup", settings_.group);
}

} // namespace engine
