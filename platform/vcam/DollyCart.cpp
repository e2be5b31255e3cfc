/*
 * Advances a position along a path and places the transform there. The three update callbacks each
 * check updateMethod, so one of them steps the cart, and Step hands the new position to
 * SetCartPosition.
 */
#include "platform/vcam/DollyCart.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/SmoothPath.h"

namespace vcam {

void DollyCart::SetCartPosition(float pos) {
    SmoothPath* p = path.get();
    if (!p) return;
    // The wrapped or clamped value is stored, so it can't grow without bound: on a loop of length
    // 100, 99.9 plus a step of 0.2 is kept as about 0.1.
    position = p->StandardizeUnit(pos, positionUnits);
    const float native = p->ToNativePathUnits(position, positionUnits);
    transform()->SetPositionAndRotation(p->EvaluatePosition(native), p->EvaluateOrientation(native));
}

// This places the cart even at speed 0, so it keeps up with a path that moves.
void DollyCart::Step(float dt) { SetCartPosition(position + speed * dt); }

void DollyCart::Update() {
    if (updateMethod == UpdateMethod::Update) Step(engine::Time::deltaTime());
}
void DollyCart::FixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) Step(engine::Time::fixedDeltaTime());
}
void DollyCart::LateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate) Step(engine::Time::deltaTime());
}

void DollyCart::Visit(engine::FieldVisitor& v) {
    v.Field("path", path);
    v.Field("updateMethod", updateMethod);
    v.Field("positionUnits", positionUnits);
    v.Field("speed", speed);
    v.Field("position", position);
}

} // namespace vcam
