#pragma once

#include "game/core/System.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"

#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Game::GameSystem {

// Runs frame routines for code that is not a scene object itself, on a runner behaviour of the
// scene object "CoroutineRoot", and binds routines to targets so they can be stopped by target.
// The routines run in the engine's routine phase, after the per-frame updates.
class CoroutineSystem final : public System<CoroutineSystem> {
public:
    // The runner: a behaviour without behaviour of its own, the host of the routines.
    class CoroutineHelper final : public engine::Behaviour {};

    // Runs `routine` on the runner (its body runs at once up to its first yield) and returns the
    // started routine; null, running nothing, when the routine is empty or the runner is gone.
    engine::Coroutine* StartCoroutine(engine::IEnumerator routine);
    // Ignored for null or when the runner is gone.
    void StopCoroutine(engine::Coroutine* routine);
    // Records the pair when the routine is not null, the target is alive and has no bound routine
    // yet; a target keeps its first binding, later binds for it are ignored.
    void BindTarget(engine::Coroutine* routine, engine::Object* target);
    // For a live target with a bound routine: stops that routine and forgets the binding.
    void Kill(engine::Object* target);

    // The routine bound to `target`, or null.
    engine::Coroutine* BoundRoutine(const engine::Object* target) const;
    int BindingCount() const { return static_cast<int>(bindCoroutines.size()); }
    engine::GameObject* CoroutineRoot() const { return coroutineRoot.get(); }

    void OnEnable() override;
    void OnDisable() override;
    // Drops the bindings whose routine's latest step yielded null (or that has ended); the
    // routines themselves keep running.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    friend class Game::SystemBase;
    CoroutineSystem();

    using Binding = std::pair<engine::Ref<engine::Object>, engine::Ref<engine::Coroutine>>;
    // Few bindings at a time (item animations of one form): a flat list, in binding order. A dead
    // target reads null and matches no live one.
    std::vector<Binding> bindCoroutines;
    engine::Ref<engine::GameObject> coroutineRoot;
    engine::Ref<CoroutineHelper> coroutineHelper;
};

} // namespace Game::GameSystem
