/*
 * Calls registered entities from the engine's late and fixed update callbacks, one set for each,
 * in the order they were added. The static add and remove functions reach the sets through the
 * current instance, which Awake sets and destruction clears; without one they do nothing. A set
 * may change while it is being walked: a removal leaves a null gap, an addition waits for the next
 * pass, and the gaps close when the walk ends.
 */
#include "game/core/Framework.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Game {

Framework::~Framework() {
    // An older framework destroyed after a newer one has woken must not clear the newer one's
    // registration.
    if (instance == this) instance = nullptr;
}

void Framework::Awake() {
    instance = this;
    // A new framework object starts a new run (tests start several in one process).
    isApplicationQuitting = false;
}

void Framework::Start() { started = true; }

void Framework::LateUpdate() { RunLatePass(); }

void Framework::FixedUpdate() { RunFixedPass(); }

void Framework::OnApplicationQuit() { isApplicationQuitting = true; }

void Framework::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- the late and fixed sets ----

bool Framework::EntitySet::Contains(const IFrameworkEntity* entity) const {
    return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

void Framework::EntitySet::Add(IFrameworkEntity* entity) {
    entities.push_back(entity);
    // Counts live members only; during a walk the vector can be longer because it still holds
    // gaps.
    ++count;
}

// The entity must be in the set, as the search result is used unchecked; RemoveFrom tests this
// first.
void Framework::EntitySet::Remove(IFrameworkEntity* entity) {
    auto it = std::find(entities.begin(), entities.end(), entity);
    --count;
    // Erasing during a walk would shift later entries: with A, B, C and B removing itself at index
    // 1, C would move to 1 while the walk goes on to 2.
    if (walking) {
        *it = nullptr;
        hasGaps = true;
    } else {
        entities.erase(it);
    }
}

void Framework::EntitySet::CloseGaps() {
    if (!hasGaps) return;
    std::erase(entities, nullptr);
    hasGaps = false;
}

// The set is named by member pointer so that it is looked up only after the instance is known to
// exist.
void Framework::AddTo(EntitySet Framework::*set, IFrameworkEntity* entityLogic, const char* listName) {
    if (!entityLogic || !instance) return;
    EntitySet& members = instance->*set;
    if (members.Contains(entityLogic)) {
        throw std::logic_error("重复添加entity" + entityLogic->FrameworkEntityName() + " 到" + listName +
                               "列表");
    }
    members.Add(entityLogic);
}

void Framework::RemoveFrom(EntitySet Framework::*set, IFrameworkEntity* entityLogic, const char* listName) {
    if (!entityLogic || !instance) return;
    EntitySet& members = instance->*set;
    if (!members.Contains(entityLogic)) {
        throw std::logic_error(std::string("移除不在") + listName + "列表中的entity" +
                               entityLogic->FrameworkEntityName());
    }
    members.Remove(entityLogic);
}

void Framework::AddLateUpdateEntity(IFrameworkEntity* entityLogic) {
    AddTo(&Framework::lateUpdateEntities, entityLogic, "late update");
}

void Framework::RemoveLateUpdateEntity(IFrameworkEntity* entityLogic) {
    RemoveFrom(&Framework::lateUpdateEntities, entityLogic, "late update");
}

void Framework::AddFixedUpdateEntity(IFrameworkEntity* entityLogic) {
    AddTo(&Framework::fixedUpdateEntities, entityLogic, "fixed update");
}

void Framework::RemoveFixedUpdateEntity(IFrameworkEntity* entityLogic) {
    RemoveFrom(&Framework::fixedUpdateEntities, entityLogic, "fixed update");
}

bool Framework::ContainsLateUpdateEntity(const IFrameworkEntity* entityLogic) const {
    return entityLogic && lateUpdateEntities.Contains(entityLogic);
}

bool Framework::ContainsFixedUpdateEntity(const IFrameworkEntity* entityLogic) const {
    return entityLogic && fixedUpdateEntities.Contains(entityLogic);
}

int Framework::LateUpdateEntityCount() const { return lateUpdateEntities.count; }
int Framework::FixedUpdateEntityCount() const { return fixedUpdateEntities.count; }

// ---- the passes ----

template <class Call>
void Framework::EntitySet::Walk(Call call) {
    // Cleaning up in a destructor also covers an entity that throws; otherwise the set would stay
    // marked as walking and its gaps would never close.
    struct WalkGuard {
        EntitySet& set;
        ~WalkGuard() {
            set.walking = false;
            set.CloseGaps();
        }
    } guard{*this};
    walking = true;
    // Fixed up front so that entities added by a call are first run in the next pass. Indexing is
    // needed because such an addition may reallocate the vector.
    const std::size_t n = entities.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (IFrameworkEntity* entity = entities[i]) call(*entity);
    }
}

void Framework::RunLatePass() {
    if (lateUpdateEntities.count == 0) return;
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    lateUpdateEntities.Walk([=](IFrameworkEntity& e) { e.OnLateUpdate(elapse, realElapse); });
}

void Framework::RunFixedPass() {
    if (fixedUpdateEntities.count == 0) return;
    const float elapse = engine::Time::fixedDeltaTime();
    const float realElapse = engine::Time::fixedUnscaledDeltaTime();
    fixedUpdateEntities.Walk([=](IFrameworkEntity& e) { e.OnFixedUpdate(elapse, realElapse); });
}

} // namespace Game
