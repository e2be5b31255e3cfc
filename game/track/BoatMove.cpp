/*
 * Drives scripted boats from one clock: BoatMove adds the frame time first, then passes the same
 * elapsed time to each config, which moves its own boat.
 */
#include "game/track/BoatMove.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"

namespace Game::Level {

BoatMoveConfig::BoatMoveConfig(engine::Transform* boat) : boatTransform(boat) {
    if (boat) startPoint = boat->position();
}

void BoatMoveConfig::MoveBoat(float deltaTime, float pastTime) {
    engine::Transform* boat = boatTransform.get();
    // The zero-length check also guards the division below. A frame that lands past the end is
    // skipped whole, not shortened.
    if (!boat || pastTime > movingTime || movingTime <= 0.0f) return;
    // With the defaults, 2.5 s into the 10 s run reads the curve at 0.25, giving 1 * 5 m/s, or 0.1
    // m in a 0.02 s frame.
    const float speed =
        movingVelocityCurve.Evaluate(math::Mathf::Clamp01(pastTime / movingTime)) * maxVelocity;
    boat->SetPosition(boat->position() + boat->forward() * (speed * deltaTime));
}

void BoatMoveConfig::Visit(engine::FieldVisitor& v) {
    v.Field("BoatTransform", boatTransform);
    v.Field("MovingVelocityCurve", movingVelocityCurve);
    v.Field("MaxVelocity", maxVelocity);
    v.Field("MovingTime", movingTime, engine::FieldRange::AtLeast(0.0));
    v.Field("StartPoint", startPoint);
}

void BoatMove::Update() {
    const float dt = engine::Time::deltaTime();
    movingTime += dt;
    for (BoatMoveConfig& config : boatMoveConfigs)
        config.MoveBoat(dt, movingTime);
}

void BoatMove::Visit(engine::FieldVisitor& v) {
    v.Field("boatMoveConfigs", boatMoveConfigs);
    v.Field("movingTime", movingTime);
}

} // namespace Game::Level
