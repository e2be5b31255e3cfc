/*
 * Forwards starting and stopping of routines to a helper component whose scene object is created
 * in OnEnable and destroyed in OnDisable. Separately it keeps a list of target and routine pairs:
 * BindTarget adds to it, Kill removes a pair and stops its routine, and OnUpdate prunes it.
 * Starting does not bind, so a caller passes the result of StartCoroutine on to BindTarget.
 */
#include "game/core/CoroutineSystem.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace Game::GameSystem {

CoroutineSystem::CoroutineSystem() { bindCoroutines.reserve(16); }

void CoroutineSystem::OnEnable() {
    SystemBase::OnEnable();
    engine::GameObject* root = engine::GameObject::Create("CoroutineRoot");
    coroutineRoot = root;
    coroutineHelper = root->AddComponent<CoroutineHelper>();
}

void CoroutineSystem::OnDisable() {
    SystemBase::OnDisable();
    // The routines end with their root now, not at the end of the frame when the object goes.
    if (CoroutineHelper* helper = coroutineHelper.get()) helper->StopAllCoroutines();
    engine::Object::Destroy(coroutineRoot.get());
    coroutineRoot = nullptr;
    coroutineHelper = nullptr;
}

engine::Coroutine* CoroutineSystem::StartCoroutine(engine::IEnumerator routine) {
    CoroutineHelper* helper = coroutineHelper.get();
    // The helper can still be reachable while its destruction is pending, so that state is tested
    // besides null.
    if (!routine || !helper || helper->IsDestroying()) return nullptr;
    return helper->StartCoroutine(std::move(routine));
}

void CoroutineSystem::StopCoroutine(engine::Coroutine* routine) {
    CoroutineHelper* helper = coroutineHelper.get();
    if (!routine || !helper) return;
    helper->StopCoroutine(routine);
}

void CoroutineSystem::BindTarget(engine::Coroutine* routine, engine::Object* target) {
    if (!routine || !target) return;
    // A binding stays until Kill or the clean-up, even when its routine has ended meanwhile.
    for (const Binding& b : bindCoroutines) {
        if (b.first.get() == target) return;
    }
    bindCoroutines.emplace_back(target, routine);
}

void CoroutineSystem::Kill(engine::Object* target) {
    if (!target) return;
    auto it = std::find_if(bindCoroutines.begin(), bindCoroutines.end(),
                           [target](const Binding& b) { return b.first.get() == target; });
    if (it == bindCoroutines.end()) return;
    // Read before the erase, which invalidates the iterator. It may be null if the routine is
    // gone; StopCoroutine ignores that.
    engine::Coroutine* routine = it->second.get();
    bindCoroutines.erase(it);
    StopCoroutine(routine);
}

engine::Coroutine* CoroutineSystem::BoundRoutine(const engine::Object* target) const {
    if (!target) return nullptr;
    for (const Binding& b : bindCoroutines) {
        if (b.first.get() == target) return b.second.get();
    }
    return nullptr;
}

void CoroutineSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (bindCoroutines.empty()) return;
    // Once its pair is dropped, a target can be bound again, and Kill no longer stops the old
    // routine. A routine whose latest yield was not null keeps its pair.
    std::erase_if(bindCoroutines, [](const Binding& b) {
        const engine::Coroutine* routine = b.second.get();
        return !routine || routine->current().isNull();
    });
}

} // namespace Game::GameSystem
