#pragma once

#include "game/core/System.h"
#include "game/level/LevelType.h"
#include "platform/engine/Ref.h"
#include "platform/task/Task.h"

#include <memory>

namespace Game::Car {
class CarEntity;
}

namespace Game::Race {

class RaceDistanceShowEntity;

// Turns the finished race into a result: the distance past the acceleration end, the distance sign
// (or the fireworks past the race end), the reward, the result form; once the player collected the
// reward it goes on to the next level or reloads this one, and leaves the registry.
class RaceEvaluationSystem final : public System<RaceEvaluationSystem> {
public:
    // The distance and progress of a car at `position` (world, m) on the current level's terms.
    struct Result {
        float distance = 0.0f;
        float percent = 0.0f;
    };
    // Water and Air measure along Z from the acceleration end, Slope the straight line from the
    // point (0, 0, accelerationEndZ); Air always counts as covered. A deceleration area length of
    // 0 or less has nothing to cover: any distance at or past the end counts as covered.
    static Result Measure(Level::LevelType type, float x, float y, float z, float accelerationEndZ,
                          float decelerationAreaLength);
    // round(distance × rewardMultiplier × (1 + goldLevel / 10)) + baseReward, halves to even, with
    // the gold factor in whole steps of ten levels.
    static int Reward(float distance, float rewardMultiplier, int goldLevel, int baseReward);

    void OnEnable() override;
    void OnDisable() override;

    // The evaluation routine, started by OnEnable. Needs the player car and the level; without
    // them it ends with an error.
    task::Task<> ShowDistanceAsync();

    // The shown distance sign, or null (none yet, or fireworks instead).
    RaceDistanceShowEntity* DistanceShowFX() const;
    // What this race measured and earned, once the reward is known.
    const Result& LastResult() const { return lastResult; }
    int LastReward() const { return lastReward; }

private:
    friend class Game::SystemBase;
    RaceEvaluationSystem() = default;

    struct State {
        bool alive = true;
        bool evaluationFormComplete = false;
    };
    // Stands the sign where the car stopped, by level type, with the distance in whole metres.
    static void PlaceDistanceSign(RaceDistanceShowEntity& sign, const Car::CarEntity& car,
                                  Level::LevelType type, float distance);

    std::shared_ptr<State> state = std::make_shared<State>();
    engine::Ref<RaceDistanceShowEntity> distanceShowFX;
    Result lastResult;
    int lastReward = 0;
};

} // namespace Game::Race
