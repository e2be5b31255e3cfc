#pragma once

#include "platform/engine/AudioClip.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Sound {

// One sound effect of a sound set: the clip and how it plays. Edited inside the set asset.
class SoundProperty {
public:
    int index = 0;             // the sound's number, its key in the set
    engine::AudioClipPtr clip; // the sound
    float volume = 1.0f;       // playback volume, 0 … 1
    float fadeInTime = 0.0f;   // s; a fade-in on play when > 0
    float fadeOutTime = 0.0f;  // s; a fade-out on stop when > 0
    bool canDuplicate = false; // may play while already playing (no operation reads it)
    bool isLoop = false;

    int Index() const { return index; }
    const engine::AudioClipPtr& Clip() const { return clip; }
    float Volume() const { return volume; }
    float FadeInTime() const { return fadeInTime; }
    float FadeOutTime() const { return fadeOutTime; }
    bool CanDuplicate() const { return canDuplicate; }
    bool IsLoop() const { return isLoop; }

    // The serialised fields in order; the clip by its asset path ("Assets/Game/Sound/splash.wav").
    void Visit(engine::FieldVisitor& visitor);
};

} // namespace Game::Sound
