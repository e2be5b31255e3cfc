/*
 * Holds a level's data and passes scene and race notifications on to its elements. Awake makes the
 * object the current manager, and both OnDestroy and the destructor withdraw it, each only if it
 * is still the current one. A copy or a rejected second manager can therefore go away without
 * unsetting the first.
 */
#include "game/level/SceneManager.h"

#include "game/level/SceneElement.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/FieldVisitor.h"

#include <stdexcept>

namespace Game::Level {

SceneManager::~SceneManager() {
    if (current == this) current = nullptr;
}

void SceneManager::Visit(engine::FieldVisitor& v) {
    v.Field("sceneElements", sceneElements);
    v.Field("accelerationEndPositionZ", accelerationEndPositionZ);
    v.Field("raceEndPositionZ", raceEndPositionZ);
    v.Field("rewardMultiplier", rewardMultiplier);
    v.Field("baseReward", baseReward);
    v.Field("levelType", levelType);
    v.Field("startPosition", startPosition);
    v.Field("decelerationAreaLength", decelerationAreaLength);
}

void SceneManager::Awake() {
    // The check comes before the assignment, so a throw changes nothing; a repeated Awake of the
    // same manager passes.
    if (current && current != this) throw std::logic_error("当前存在多个SceneManager");
    current = this;
}

void SceneManager::OnDestroy() {
    if (current == this) current = nullptr;
}

template <class Call>
void SceneManager::Forward(Call call) {
    // Indexing and rereading the size on each pass avoids holding an iterator that a change to the
    // list during a call would invalidate.
    for (std::size_t i = 0; i < sceneElements.size(); ++i)
        if (SceneElement* e = sceneElements[i].get()) call(*e);
}

void SceneManager::OnSceneLoadComplete() {
    Forward([](SceneElement& e) { e.OnSceneLoadComplete(); });
}
void SceneManager::OnSceneUnLoad() {
    Forward([](SceneElement& e) { e.OnSceneUnLoad(); });
}
void SceneManager::OnRaceStarted() {
    Forward([](SceneElement& e) { e.OnRaceStarted(); });
}
void SceneManager::OnRaceComplete() {
    Forward([](SceneElement& e) { e.OnRaceComplete(); });
}
void SceneManager::OnRaceStartReload() {
    Forward([](SceneElement& e) { e.OnRaceStartReload(); });
}

void RegisterAssetTypes() { asset::TypeRegistry::RegisterComponent<SceneManager>("SceneManager"); }

} // namespace Game::Level
