#pragma once

#include "platform/engine/Behaviour.h"

namespace fw {

// The framework's sound manager, reached through Framework::SoundComponent(). It registers
// itself so the handle exists from start-up; playback (sound groups, agents, play and stop)
// arrives with the audio module.
class SoundComponent final : public engine::Behaviour {
public:
    SoundComponent();
    ~SoundComponent() override;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace fw
