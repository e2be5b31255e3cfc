#pragma once

#include "game/car/components/CarPointerControl.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <optional>

namespace Game::Car {

class Car3DPointerEntity;

// The 3D needle (every variant but A): shows the "Car/Pointer3D" entity in the "Car" group when
// attached, keeps it 3 m above the car facing the level camera, and judges presses by the needle's
// angle against that entity's windows. Until the entity has loaded, and while its needle is hidden
// after a shift, every press is NotReady.
class CarPointerControl3D final : public CarPointerControl {
public:
    static constexpr const char* kPointerEntityAsset = "Car/Pointer3D";
    static constexpr const char* kPointerEntityGroup = "Car";
    // m above the car's position, along world up.
    static constexpr float kPointerHeight = 3.0f;

    Car3DPointerEntity* PointerEntity3D() const;
    // Kept for readers of the 2D control's contract; nothing moves it.
    float PointerAngle() const { return pointerAngle; }
    ShiftType CurrentShiftType() const { return shiftType; }
    bool IsLoading() const { return loadingId.has_value(); }

    // NotReady without a loaded, visible needle; else by the needle's angle x in (−180, 180]:
    // Perfect strictly inside the Perfect window, else Good strictly inside the Good window, else Late.
    ShiftType GetShiftType() const override;
    // NotReady as above; else judged at the angle the needle had `secondsEarlier` ago at its swing
    // rate over the last frame (a needle that just reappeared has no rate yet: where it stands).
    ShiftType GetShiftTypeAt(float secondsEarlier) const override;
    // The amount is ignored: the needle hides and comes back.
    void OnShiftStart(float decreaseAmount) override;

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Takes a shown pointer entity over (what the show's answer does); tests hand one in directly.
    void OnPointerEntityShown(Car3DPointerEntity* entity);

private:
    ShiftType JudgeAngle(const Car3DPointerEntity& entity, float x) const;

    engine::Ref<Car3DPointerEntity> pointerEntity3D;
    // The needle's angle at the last update (deg) and its rate since the one before (deg/s of game
    // time); no rate while the needle is hidden or has just come back.
    float lastNeedleAngle = 0.0f;
    bool hasLastNeedleAngle = false;
    float needleRate = 0.0f;
    std::optional<int> loadingId;
    ShiftType shiftType = ShiftType::NotReady;
    float pointerAngle = 0.0f;
    // Alive from attach to detach: a show answer that finds it expired belongs to no control.
    std::shared_ptr<char> showToken;
};

} // namespace Game::Car
