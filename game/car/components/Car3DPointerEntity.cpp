/*
 * Swings a needle back and forth between two angles and shows the followed car's speed. OnShow
 * puts the needle at the range's start and switches it on, and OnUpdate then moves it a step per
 * frame. HideAndReShow switches it off and starts a countdown, which OnUpdate runs down before
 * bringing the needle back. The needle's angle is not stored in a field: it is read from the
 * transform and written back, so the transform is the single source of the position.
 */
#include "game/car/components/Car3DPointerEntity.h"

#include "game/car/CarPlayerContext.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TextMesh.h"

#include <cmath>
#include <cstdio>

namespace Game::Car {

namespace {
// deg into (−180, 180].
float SignedAngle(float degrees) {
    // fmod keeps the sign of its input, so negative results are first moved up into 0 to 360. For
    // example 350 gives −10, −190 gives 170 and −180 gives 180.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}
constexpr float kSpeedTextInterval = 0.2f; // s of real time
} // namespace

engine::Transform* Car3DPointerEntity::PointerRoot() const { return pointerRoot.get(); }
ui::TextMesh* Car3DPointerEntity::SpeedShowText() const { return speedShowText.get(); }
engine::Animator* Car3DPointerEntity::PointerAnimator() const { return pointerAnimator.get(); }
void Car3DPointerEntity::SetPointerRoot(engine::Transform* root) { pointerRoot = root; }
void Car3DPointerEntity::SetSpeedShowText(ui::TextMesh* text) { speedShowText = text; }

float Car3DPointerEntity::PointerAngle() const {
    const engine::Transform* root = pointerRoot.get();
    return root ? SignedAngle(root->localEulerAngles().z) : 0.0f;
}

void Car3DPointerEntity::SetNeedleAngle(float degrees) {
    if (engine::Transform* root = pointerRoot.get()) root->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void Car3DPointerEntity::SetCar(CarEntity* followed) { car = followed; }

void Car3DPointerEntity::OnShow(const fw::UserData& userData) {
    GameEntityLogic::OnShow(userData);
    SetNeedleAngle(pointerAngleRange.min);
    if (engine::Transform* root = pointerRoot.get()) root->gameObject()->SetActive(true);
    isOn = true;
    disappearTimer = 0.0f;
    currentDirection = 1;
    // Read once per showing; OnUpdate uses it to decide whether the time scale is left alone.
    isTutorial = CarPlayerContext::Get().IsFirstRace();
}

void Car3DPointerEntity::OnHide(bool isShutdown, const fw::UserData& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    isTutorial = false;
    car = nullptr;
    // The time scale is global, so it must not stay changed once the needle that goes with it is
    // gone.
    engine::Time::SetTimeScale(1.0f);
}

void Car3DPointerEntity::HideAndReShow() {
    if (engine::Transform* root = pointerRoot.get()) root->gameObject()->SetActive(false);
    isOn = false;
    // The countdown in OnUpdate starts only from a value above 0, so disappearTime must be
    // positive for the needle to return by itself.
    disappearTimer = disappearTime;
    engine::Time::SetTimeScale(1.0f);
    if (engine::Animator* animator = pointerAnimator.get()) animator->Play("Pointer3DMove", 0, 0.0f);
}

void Car3DPointerEntity::RefreshSpeedText() {
    ui::TextMesh* text = speedShowText.get();
    const CarEntity* followed = car.get();
    const physics::Rigidbody* body = followed ? followed->Rigidbody() : nullptr;
    if (!text) return;
    // 3.6 turns m/s into km/h: 27.5 m/s reads "99 km/h". Without a car or a body the text shows 0.
    const float kmh = body ? body->velocity().magnitude() * 3.6f : 0.0f;
    // Rounded to the nearest integer, ties to even (the default rounding mode).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f km/h", static_cast<double>(std::nearbyint(kmh)));
    text->SetText(buffer);
}

void Car3DPointerEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    if (speedUpdateCD < 0.0f) {
        RefreshSpeedText();
        speedUpdateCD = kSpeedTextInterval;
    }
    // Counted in real time, so a slowed time scale does not slow the read-out. The check is for
    // below 0, so after a showing with the counter at 0 the text is first written one frame later.
    speedUpdateCD -= realElapseSeconds;

    if (disappearTimer > 0.0f) {
        disappearTimer -= elapseSeconds;
        if (disappearTimer <= 0.0f) {
            isOn = true;
            if (engine::Transform* root = pointerRoot.get()) root->gameObject()->SetActive(true);
            // The swing direction is not reset here, unlike in OnShow. If it still points down,
            // the first step goes below the minimum, is clamped, and turns the needle round.
            SetNeedleAngle(pointerAngleRange.min);
        }
    }
    if (!isOn) return;

    const Utility::RangeFloat& range = pointerAngleRange;
    float a = PointerAngle();
    // The curve runs over (a − min) ÷ max. A range whose maximum is 0 would divide by zero: the
    // curve then runs over the range's width instead, and stays at its start for an empty range.
    const float span = range.max != 0.0f ? range.max : range.max - range.min;
    const float x = span != 0.0f ? (a - range.min) / span : 0.0f;
    // With a curve value of 1, a maxSpeed of 90 and a frame of 0.02 s, the needle moves 1.8
    // degrees.
    a += speedCurve.Evaluate(x) * static_cast<float>(currentDirection) * maxSpeed * elapseSeconds;
    // The direction turns on the overshoot and the angle is then clamped to the end just passed.
    // Without the clamp a shorter next step could leave the needle still outside, and it would
    // turn again in place.
    if (a > range.max || a < range.min) currentDirection = -currentDirection;
    SetNeedleAngle(math::Mathf::Clamp(a, range.min, range.max));

    // Outside the first race the scale is held at 1 on each frame the needle is on.
    if (!isTutorial) engine::Time::SetTimeScale(1.0f);
}

void Car3DPointerEntity::Visit(engine::FieldVisitor& v) {
    GameEntityLogic::Visit(v);
    v.Field("pointerRoot", pointerRoot);
    v.Field("pointerAngleRange", pointerAngleRange);
    v.Field("perfectAnlgeRange", perfectAnlgeRange);
    v.Field("goodAngleRange", goodAngleRange);
    v.Field("speedShowText", speedShowText);
    v.Field("pointerAnimator", pointerAnimator);
    v.Field("disappearTime", disappearTime);
    v.Field("speedCurve", speedCurve);
    v.Field("maxSpeed", maxSpeed);
    v.Field("speedMaxScale", speedMaxScale);
    v.Field("speedMoveZ", speedMoveZ);
}

} // namespace Game::Car
