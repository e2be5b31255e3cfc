#include "game/core/Framework.h"

#include "game/entity/GameEntityLogic.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Game {

Framework::~Framework() {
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

bool Framework::EntitySet::Contains(const Entity::GameEntityLogic* entity) const {
    return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

void Framework::EntitySet::Add(Entity::GameEntityLogic* entity) {
    entities.push_back(entity);
    ++count;
}

void Framework::EntitySet::Remove(Entity::GameEntityLogic* entity) {
    auto it = std::find(entities.begin(), entities.end(), entity);
    --count;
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

void Framework::AddTo(EntitySet Framework::*set, Entity::GameEntityLogic* entityLogic, const char* listName) {
    if (!entityLogic || !instance) return;
    EntitySet& members = instance->*set;
    if (members.Contains(entityLogic)) {
        throw std::logic_error("重复添加entity" + entityLogic->Name() + " 到" + listName + "列表");
    }
    members.Add(entityLogic);
}

void Framework::RemoveFrom(EntitySet Framework::*set, Entity::GameEntityLogic* entityLogic,
                           const char* listName) {
    if (!entityLogic || !instance) return;
    EntitySet& members = instance->*set;
    if (!members.Contains(entityLogic)) {
        throw std::logic_error(std::string("移除不在") + listName + "列表中的entity" + entityLogic->Name());
    }
    members.Remove(entityLogic);
}

void Framework::AddLateUpdateEntity(Entity::GameEntityLogic* entityLogic) {
    AddTo(&Framework::lateUpdateEntities, entityLogic, "late update");
}

void Framework::RemoveLateUpdateEntity(Entity::GameEntityLogic* entityLogic) {
    RemoveFrom(&Framework::lateUpdateEntities, entityLogic, "late update");
}

void Framework::AddFixedUpdateEntity(Entity::GameEntityLogic* entityLogic) {
    AddTo(&Framework::fixedUpdateEntities, entityLogic, "fixed update");
}

void Framework::RemoveFixedUpdateEntity(Entity::GameEntityLogic* entityLogic) {
    RemoveFrom(&Framework::fixedUpdateEntities, entityLogic, "fixed update");
}

bool Framework::ContainsLateUpdateEntity(const Entity::GameEntityLogic* entityLogic) const {
    return entityLogic && lateUpdateEntities.Contains(entityLogic);
}

bool Framework::ContainsFixedUpdateEntity(const Entity::GameEntityLogic* entityLogic) const {
    return entityLogic && fixedUpdateEntities.Contains(entityLogic);
}

int Framework::LateUpdateEntityCount() const { return lateUpdateEntities.count; }
int Framework::FixedUpdateEntityCount() const { return fixedUpdateEntities.count; }

// ---- the passes ----

template <class Call>
void Framework::EntitySet::Walk(Call call) {
    struct WalkGuard {
        EntitySet& set;
        ~WalkGuard() {
            set.walking = false;
            set.CloseGaps();
        }
    } guard{*this};
    walking = true;
    const std::size_t n = entities.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Entity::GameEntityLogic* entity = entities[i]) call(*entity);
    }
}

void Framework::RunLatePass() {
    if (lateUpdateEntities.count == 0) return;
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    lateUpdateEntities.Walk([=](Entity::GameEntityLogic& e) { e.OnLateUpdate(elapse, realElapse); });
}

void Framework::RunFixedPass() {
    if (fixedUpdateEntities.count == 0) return;
    const float elapse = engine::Time::fixedDeltaTime();
    const float realElapse = engine::Time::fixedUnscaledDeltaTime();
    fixedUpdateEntities.Walk([=](Entity::GameEntityLogic& e) { e.OnFixedUpdate(elapse, realElapse); });
}

} // namespace Game
