/*
 * OnEnable may pick a starting angle, and Update then adds a turn proportional to the frame's
 * duration, so the speed does not depend on the frame rate.
 */
#include "game/ui/widgets/TransformRotate.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

namespace Game::UI {

void TransformRotate::OnEnable() {
    // This replaces the whole rotation, dropping any earlier tilt about x or y.
    if (randomInitialRotation)
        transform()->SetRotation(math::Quaternion::Euler(0.0f, 0.0f, math::Random::Range(0.0f, 360.0f)));
}

void TransformRotate::Update() {
    transform()->Rotate(rotateAxis, rotateSpeed * engine::Time::deltaTime(), engine::Transform::Space::Self);
}

void TransformRotate::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("rotateAxis", rotateAxis);
    visitor.Field("rotateSpeed", rotateSpeed);
    visitor.Field("randomInitialRotation", randomInitialRotation);
}

} // namespace Game::UI
