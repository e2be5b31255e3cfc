#pragma once

#include "game/track/TrackTrigger.h"
#include "game/util/RangeFloat.h"

namespace Game::Level {

// A jump platform's trigger: a car entering it announces the jump with the platform's pitch limits
// and time (OnPlayerEnterJumpingArea). On a water level the car's water detector then holds the
// car's pitch within the limits for that time.
class JumpPlatTrigger final : public TrackTrigger {
public:
    // Pitch limits during the jump, deg, nose up positive.
    const Utility::RangeFloat& AngleLimit() const { return angleLimit; }
    // How long the limits hold, s.
    float ConstTime() const { return constTime; }

    // Fields "angleLimit" {min, max}, "constTime".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void OnCarEnter(physics::Collider* other) override;

private:
    Utility::RangeFloat angleLimit{-20.0f, 30.0f};
    float constTime = 1.0f;
};

} // namespace Game::Level
