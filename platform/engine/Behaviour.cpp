/*
 * Turns changes of enabled and active state into lifecycle callbacks, and keeps the lists from
 * which the loop runs the frame callbacks. Refresh() compares the wanted state with
 * enabledAndActive_ and fires only on a difference; the registry's passes read that flag and
 * started_ to decide who runs. The registry does not own behaviours: removal leaves a null slot,
 * and RunLateUpdate() closes the gaps.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() {
    StopAllCoroutines();
    BehaviourRegistry::Remove(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Behaviour::Refresh() {
    GameObject* go = gameObject();
    const bool active = go && go->activeInHierarchy() && !destroyedCalled_;
    // Lifecycle callbacks run from AddComponent, SetActive and the end-of-frame release: an
    // exception in one is logged so that the caller (often the loop itself) carries on.
    if (active && !awoken_) {
        // Set before the call, so a Refresh() triggered from inside Awake does not run Awake
        // again.
        awoken_ = true;
        Debug::Guarded([this] { Awake(); });
    }
    // Read again because Awake may have disabled the behaviour or deactivated its object; then
    // OnEnable is not sent.
    const bool want = active && enabled_ && go->activeInHierarchy();
    if (want == enabledAndActive_) return;
    enabledAndActive_ = want;
    if (want) {
        Debug::Guarded([this] { OnEnable(); });
    } else {
        Debug::Guarded([this] { OnDisable(); });
    }
}

void Behaviour::Destroyed() {
    if (destroyedCalled_) return;
    if (enabledAndActive_) {
        enabledAndActive_ = false;
        Debug::Guarded([this] { OnDisable(); });
    }
    // From here on Refresh() treats the behaviour as inactive, so nothing done in OnDestroy can
    // enable it again.
    destroyedCalled_ = true;
    StopAllCoroutines();
    if (awoken_) Debug::Guarded([this] { OnDestroy(); });
}

namespace {
struct Lists {
    std::vector<Behaviour*> update, late, fixed, pendingStart;
    bool dirty = false;
};
Lists& L() {
    static Lists lists;
    return lists;
}

void Compact(std::vector<Behaviour*>& list) { std::erase(list, nullptr); }
} // namespace

void BehaviourRegistry::Add(Behaviour* b) {
    Lists& l = L();
    if (b->callbacks_ & callback::Update) l.update.push_back(b);
    if (b->callbacks_ & callback::LateUpdate) l.late.push_back(b);
    if (b->callbacks_ & callback::FixedUpdate) l.fixed.push_back(b);
    // Start has no mask check, so every added behaviour queues here. Add each one only once:
    // Remove() clears just the first match per list.
    l.pendingStart.push_back(b);
}

void BehaviourRegistry::Remove(Behaviour* b) {
    Lists& l = L();
    for (auto* list : {&l.update, &l.late, &l.fixed, &l.pendingStart}) {
        auto it = std::find(list->begin(), list->end(), b);
        // Erasing would shift slots under a running pass: if A in [A, B, C] removed itself at
        // index 0, B would move there and be skipped.
        if (it != list->end()) {
            *it = nullptr;
            l.dirty = true;
        }
    }
}

void BehaviourRegistry::RunStarts() {
    Lists& l = L();
    // Index loop: a Start may add behaviours, which then start in this same pass.
    bool startedAny = false;
    for (std::size_t i = 0; i < l.pendingStart.size(); ++i) {
        Behaviour* b = l.pendingStart[i];
        // Disabled or inactive ones keep their slot and are looked at again in a later pass.
        if (!b || !b->enabledAndActive_ || b->started_) continue;
        b->started_ = true;
        l.pendingStart[i] = nullptr;
        startedAny = true;
        Debug::Guarded([b] { b->Start(); });
    }
    // dirty stays set, because the other lists may still hold nulls.
    if (startedAny || l.dirty) Compact(l.pendingStart);
}

// Walks by index because a callback may add to the list and make it reallocate.
template <void (Behaviour::*Callback)()>
void BehaviourRegistry::RunList(std::vector<Behaviour*>& list) {
    // Behaviours added during the pass wait for the next frame, as do those not started yet.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->enabledAndActive_ || !b->started_) continue;
        Debug::Guarded([b] { (b->*Callback)(); });
    }
}

void BehaviourRegistry::RunFixedUpdate() { RunList<&Behaviour::FixedUpdate>(L().fixed); }
void BehaviourRegistry::RunUpdate() { RunList<&Behaviour::Update>(L().update); }
void BehaviourRegistry::RunLateUpdate() {
    Lists& l = L();
    RunList<&Behaviour::LateUpdate>(l.late);
    if (l.dirty) {
        Compact(l.update);
        Compact(l.late);
        Compact(l.fixed);
        Compact(l.pendingStart);
        l.dirty = false;
    }
}

void BehaviourRegistry::Clear() {
    Lists& l = L();
    l.update.clear();
    l.late.clear();
    l.fixed.clear();
    l.pendingStart.clear();
    l.dirty = false;
}

} // namespace engine
