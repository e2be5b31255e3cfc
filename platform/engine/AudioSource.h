#pragma once

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Component.h"

#include <cstdint>

namespace engine {

// Plays clips through the mixer. Settings apply at once, also to a sound already playing; pitch is
// a playback-rate factor (an engine hum rises by raising it). The sound is heard through whatever
// audio device is open (platform/audio); without one it is mixed by nobody and never ends.
// A copied source (Instantiate) keeps its settings but starts silent.
class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the current sound (like changing the record).
    void SetClip(AudioClipPtr clip);
    float volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    bool mute() const { return settings_.mute; }
    void SetMute(bool mute);
    AudioGroup outputGroup() const { return settings_.group; }
    void SetOutputGroup(AudioGroup group);

    // Starts the clip from the beginning (restarting it when it plays already).
    void Play();
    // Stops the clip and the source's one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the current clip.
    float time() const;

    void Visit(FieldVisitor& visitor) override;

private:
    void Push();

    AudioClipPtr clip_;
    VoiceSettings settings_;
    std::uint32_t id_;
};

} // namespace engine
