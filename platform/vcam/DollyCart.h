#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/vcam/PositionUnits.h"

#include <cstdint>

namespace vcam {

class SmoothPath;

// Moves its transform along a path: every frame `position` advances by `speed` (position units per
// second of scaled time) and the transform is placed there, looking along the path. With speed 0
// the cart stays where `position` says, so code can drive it by setting the position. It runs in
// the late update by default, so a position set during the update reaches the transform before the
// camera brain reads it in the same frame.
class DollyCart final : public engine::Behaviour {
public:
    enum class UpdateMethod : std::uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    DollyCart() = default;
    DollyCart(const DollyCart&) = default;

    engine::Ref<SmoothPath> path;
    UpdateMethod updateMethod = UpdateMethod::LateUpdate;
    PositionUnits positionUnits = PositionUnits::Distance;
    float speed = 0.0f;
    float position = 0.0f;

    // Puts the cart at `pos` (wrapped or clamped to the path) at once.
    void SetCartPosition(float pos);

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Visit(engine::FieldVisitor& v) override;

private:
    void Step(float dt);
};

} // namespace vcam
