/*
 * Drives one engine audio source from a sound property and lays volume fades over it.
 * SetSoundProperty loads the source, Play and Stop start and end it, and both first cancel the
 * fade the other may have left running. Volume decides the level that Play and OverrideVolume
 * apply, so an override outlasts a change of property until it is cleared.
 */
#include "game/sound/GameAudioSourceEntity.h"

#include "game/sound/SoundProperty.h"
#include "platform/engine/AudioSource.h"
#include "platform/tween/Shortcuts.h"

namespace Game::Sound {
namespace {
// The id of the volume fades this class starts, so that cancelling them leaves the source's other
// tweens (a pitch that follows the car's speed) alone.
constexpr const char* kVolumeTweenId = "GameAudioSourceEntity.Volume";
} // namespace

GameAudioSourceEntity::GameAudioSourceEntity(engine::AudioSource* source) : audioSource(source) {}

engine::AudioSource* GameAudioSourceEntity::AudioSource() const { return audioSource.get(); }

// The property is kept even when the source is gone. The volume set here ignores an override; Play
// applies Volume() afterwards, which takes it into account.
void GameAudioSourceEntity::SetSoundProperty(std::shared_ptr<SoundProperty> property) {
    soundProperty = std::move(property);
    engine::AudioSource* source = audioSource.get();
    if (!source || !soundProperty) return;
    source->SetClip(soundProperty->clip);
    source->SetVolume(soundProperty->volume);
    source->SetLoop(soundProperty->isLoop);
}

bool GameAudioSourceEntity::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

engine::AudioClipPtr GameAudioSourceEntity::Clip() const {
    const engine::AudioSource* source = audioSource.get();
    return source ? source->clip() : nullptr;
}

float GameAudioSourceEntity::Volume() const {
    if (overrideVolume) return *overrideVolume;
    return soundProperty ? soundProperty->volume : 1.0f;
}

void GameAudioSourceEntity::Play() {
    engine::AudioSource* source = audioSource.get();
    if (!source || !soundProperty) return;
    // A fade-out left running would go on pulling the volume to 0 and then stop the sound started
    // here.
    tween::Tweens::KillTargetWithId(source, kVolumeTweenId);
    if (soundProperty->fadeInTime > 0.0f) {
        source->SetVolume(0.0f);
        tween::DOFade(source, Volume(), soundProperty->fadeInTime)
            .SetEase(tween::Ease::Linear)
            .SetId(kVolumeTweenId);
    } else {
        source->SetVolume(Volume());
    }
    source->Play();
}

void GameAudioSourceEntity::Stop() {
    engine::AudioSource* source = audioSource.get();
    if (!source || !source->isPlaying()) return;
    tween::Tweens::KillTargetWithId(source, kVolumeTweenId);
    // Without a property there is no fade time, so the source stops at once.
    const float fadeOut = soundProperty ? soundProperty->fadeOutTime : 0.0f;
    if (fadeOut > 0.0f) {
        tween::DOFade(source, 0.0f, fadeOut)
            .SetEase(tween::Ease::Linear)
            .SetId(kVolumeTweenId)
            .OnComplete([s = audioSource] {
                // The callback holds its own reference to the source and not this object, so it
                // can run after this object is gone; the check covers a source destroyed during
                // the fade.
                if (s) s->Stop();
            });
    } else {
        source->Stop();
    }
}

void GameAudioSourceEntity::OverrideVolume(std::optional<float> volume) {
    overrideVolume = volume;
    if (engine::AudioSource* source = audioSource.get()) source->SetVolume(Volume());
}

} // namespace Game::Sound
