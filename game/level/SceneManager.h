#pragma once

#include "game/level/LevelType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Game::Level {

class SceneElement;

// The descriptor of a level, on one object of each level scene: where the car starts, where the
// acceleration stretch and the race end, how the reward is computed, what kind of level it is, and
// the scene elements told about scene and race changes. Current() is the loaded level's manager:
// set when the manager's object is created (a second one throws "当前存在多个SceneManager" and
// leaves the first), cleared when it is destroyed.
class SceneManager final : public engine::Behaviour {
public:
    SceneManager() = default;
    SceneManager(const SceneManager& other) = default;
    ~SceneManager() override;

    static SceneManager* Current() { return current; }

    const std::vector<engine::Ref<SceneElement>>& SceneElements() const { return sceneElements; }
    float AccelerationEndPositionZ() const { return accelerationEndPositionZ; }
    float RaceEndPositionZ() const { return raceEndPositionZ; }
    float RewardMultiplier() const { return rewardMultiplier; }
    int BaseReward() const { return baseReward; }
    Game::Level::LevelType LevelType() const { return levelType; }
    const math::Vector3& StartPosition() const { return startPosition; }
    float DecelerationAreaLength() const { return decelerationAreaLength; }

    // Forwarded to every element, in order; elements that are gone are skipped.
    void OnSceneLoadComplete();
    void OnSceneUnLoad();
    void OnRaceStarted();
    void OnRaceComplete();
    void OnRaceStartReload();

    void Visit(engine::FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Call>
    void Forward(Call call);

    static inline SceneManager* current = nullptr;

    std::vector<engine::Ref<SceneElement>> sceneElements;
    // World Z where the acceleration stretch ends, m.
    float accelerationEndPositionZ = 0.0f;
    // World Z of the race end, m.
    float raceEndPositionZ = 0.0f;
    // Coins per metre coasted past the acceleration end.
    float rewardMultiplier = 1.5f;
    // Coins added to every reward.
    int baseReward = 500;
    Game::Level::LevelType levelType = Game::Level::LevelType::Water;
    // Where the car is placed, world position, m.
    math::Vector3 startPosition;
    // Length of the deceleration area, m.
    float decelerationAreaLength = 1.0f;
};

// Registers the level's component type names with the asset type registry.
void RegisterAssetTypes();

} // namespace Game::Level
