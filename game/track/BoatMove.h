#pragma once

#include "game/level/SceneElement.h"
#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace engine {
class Transform;
}

namespace Game::Level {

// One boat's scripted run: it moves along its own forward axis at MaxVelocity times the curve
// (read at the share of MovingTime gone by) for MovingTime seconds, then stays where it is.
class BoatMoveConfig {
public:
    BoatMoveConfig() = default;
    // A config for `boat`, recording where it stands now.
    explicit BoatMoveConfig(engine::Transform* boat);

    // One frame of the run: `deltaTime` is the frame's time, `pastTime` the time since the run
    // began, both s.
    void MoveBoat(float deltaTime, float pastTime);

    engine::Transform* BoatTransform() const { return boatTransform.get(); }
    const math::AnimationCurve& MovingVelocityCurve() const { return movingVelocityCurve; }
    float MaxVelocity() const { return maxVelocity; }
    float MovingTime() const { return movingTime; }
    const math::Vector3& StartPoint() const { return startPoint; }

    void Visit(engine::FieldVisitor& visitor);

private:
    engine::Ref<engine::Transform> boatTransform;
    // Share of MaxVelocity by share of MovingTime (both 0..1).
    math::AnimationCurve movingVelocityCurve = math::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // Top speed, m/s.
    float maxVelocity = 5.0f;
    // Length of the run, s; a run of 0 s does not move.
    float movingTime = 10.0f;
    // Where the boat stood when the config was made; kept for the level's own use.
    math::Vector3 startPoint;
};

// The boats of a level. Their runs start over when the race starts and when the level is reloaded
// for a restart (the boats are not put back).
class BoatMove final : public SceneElement {
public:
    BoatMove() = default;
    BoatMove(const BoatMove& other) = default;

    const std::vector<BoatMoveConfig>& BoatMoveConfigs() const { return boatMoveConfigs; }
    std::vector<BoatMoveConfig>& BoatMoveConfigs() { return boatMoveConfigs; }
    // Seconds since the runs began.
    float MovingTime() const { return movingTime; }

    void OnRaceStarted() override { movingTime = 0.0f; }
    void OnRaceStartReload() override { movingTime = 0.0f; }

    void Update() override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    std::vector<BoatMoveConfig> boatMoveConfigs;
    float movingTime = 0.0f;
};

} // namespace Game::Level
