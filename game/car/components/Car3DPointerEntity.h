#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/GameEntityLogic.h"
#include "game/util/RangeFloat.h"
#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
class Animator;
class FieldVisitor;
class Transform;
} // namespace engine
namespace ui {
class TextMesh;
}

namespace Game::Car {

// The 3D shift pointer shown above the car (every variant but A): a needle swinging between the
// two angles of pointerAngleRange, at maxSpeed scaled by speedCurve. The pointer control judges the
// needle's angle against the Perfect and Good windows; after a shift the needle hides for
// disappearTime and comes back at the range's start. It also shows the car's speed in km/h.
//
// Angles are the needle's local z rotation in degrees, read in (−180, 180].
class Car3DPointerEntity final : public Entity::GameEntityLogic {
public:
    engine::Transform* PointerRoot() const;
    const Utility::RangeFloat& PointerAngleRange() const { return pointerAngleRange; }
    const Utility::RangeFloat& PerfectAngleRange() const { return perfectAnlgeRange; }
    const Utility::RangeFloat& GoodAngleRange() const { return goodAngleRange; }
    ui::TextMesh* SpeedShowText() const;
    engine::Animator* PointerAnimator() const;
    float DisappearTime() const { return disappearTime; }
    // The needle is visible and judged.
    bool IsOn() const { return isOn; }
    // The needle's local z angle in (−180, 180]; 0 without a needle.
    float PointerAngle() const;

    // Hides the needle for disappearTime, puts the time scale back to 1 and plays "Pointer3DMove".
    void HideAndReShow();
    // The car whose speed the read-out shows; set by the pointer control that showed this entity.
    void SetCar(CarEntity* car);

    // For code that assembles a pointer without a template (tests, tools).
    void SetPointerRoot(engine::Transform* root);
    void SetAngleRanges(const Utility::RangeFloat& pointer, const Utility::RangeFloat& perfect,
                        const Utility::RangeFloat& good) {
        pointerAngleRange = pointer;
        perfectAnlgeRange = perfect;
        goodAngleRange = good;
    }
    void SetSwing(float degreesPerSecond, const math::AnimationCurve& curve) {
        maxSpeed = degreesPerSecond;
        speedCurve = curve;
    }
    void SetSpeedShowText(ui::TextMesh* text);

    // Fields: "pointerRoot", "pointerAngleRange", "perfectAnlgeRange", "goodAngleRange",
    // "speedShowText", "pointerAnimator", "disappearTime", "speedCurve", "maxSpeed",
    // "speedMaxScale", "speedMoveZ".
    void Visit(engine::FieldVisitor& visitor) override;

    void OnShow(const fw::UserData& userData) override;
    void OnHide(bool isShutdown, const fw::UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void SetNeedleAngle(float degrees);
    void RefreshSpeedText();

    engine::Ref<engine::Transform> pointerRoot;
    Utility::RangeFloat pointerAngleRange;
    Utility::RangeFloat perfectAnlgeRange;
    Utility::RangeFloat goodAngleRange;
    engine::Ref<ui::TextMesh> speedShowText;
    engine::Ref<engine::Animator> pointerAnimator;
    // s.
    float disappearTime = 1.0f;
    bool isOn = false;
    // s of game time left hidden.
    float disappearTimer = 0.0f;
    // s of real time to the next speed read-out.
    float speedUpdateCD = 0.0f;
    // Swing speed factor over (angle − range.min) ÷ range.max.
    math::AnimationCurve speedCurve = math::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // deg/s.
    float maxSpeed = 90.0f;
    // Kept with the template; nothing reads them.
    float speedMaxScale = 1.0f;
    float speedMoveZ = 0.0f;
    int currentDirection = 1;
    bool isTutorial = false;
    engine::Ref<CarEntity> car;
};

} // namespace Game::Car
