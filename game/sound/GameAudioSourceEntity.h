#pragma once

#include "platform/engine/AudioClip.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class AudioSource;
}

namespace Game::Sound {

class SoundProperty;

// Plays sound properties through one engine audio source, with the property's fade-in and
// fade-out (tweens of the source's volume, in game time) and an optional volume override. The
// source is held by reference: once it is destroyed every call does nothing.
class GameAudioSourceEntity {
public:
    explicit GameAudioSourceEntity(engine::AudioSource* audioSource);

    engine::AudioSource* AudioSource() const;
    const std::shared_ptr<SoundProperty>& GetSoundProperty() const { return soundProperty; }
    // Stores the property and gives the source its clip, its volume and its looping.
    void SetSoundProperty(std::shared_ptr<SoundProperty> property);

    bool IsPlaying() const;
    engine::AudioClipPtr Clip() const;
    // The override when there is one, else the property's volume (1 without a property).
    float Volume() const;

    // Starts the property's clip, fading in from silence when the property says so; a volume fade
    // still running on the source is cancelled first (its other tweens, a pitch for instance, play
    // on). Nothing without a source or a property.
    void Play();
    // Nothing when the source is missing or not playing. Otherwise cancels the source's volume fades
    // and stops it, at once or after fading out from its current volume.
    void Stop();
    // Sets or (with nullopt) clears the override and applies the resulting volume at once.
    void OverrideVolume(std::optional<float> volume);

private:
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SoundProperty> soundProperty;
    std::optional<float> overrideVolume;
};

} // namespace Game::Sound
