#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Sound {

// The sound setting asset.
class SoundSetting {
public:
    // m/s: the lowest speed at which ground-contact sounds may play.
    float groundedAudioRequiresMinGroundedSpeed = 5.0f;

    float GroundedAudioRequiresMinGroundedSpeed() const { return groundedAudioRequiresMinGroundedSpeed; }
    void Visit(engine::FieldVisitor& visitor);
};

} // namespace Game::Sound
