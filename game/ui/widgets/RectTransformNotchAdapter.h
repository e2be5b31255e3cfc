#pragma once

#include "platform/engine/Behaviour.h"

namespace Game::UI {

// On a screen with a notch, insets its rect at the bottom and top to the screen's safe area
// (left and right are left alone). Does nothing on other screens or without a rect transform.
class RectTransformNotchAdapter final : public engine::Behaviour {
public:
    void Awake() override;
};

} // namespace Game::UI
