#pragma once

#include "platform/engine/Component.h"

#include <cstdint>

namespace engine {

class Coroutine;
class IEnumerator;

// A component with an enabled flag and the frame callbacks. Lifecycle, as the loop drives it:
//   Awake      once, when the component first finds its GameObject active in the hierarchy
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (at the start of the next frame, or before this
//              frame's Update phase when created during the fixed steps)
//   FixedUpdate / Update / LateUpdate   while enabled and active, only for classes that override them
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it is released
// Overrides of these callbacks must not call the base ones; they are empty.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledAndActive_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // Frame routines hosted by this behaviour. They stop when its GameObject is deactivated or
    // the behaviour is destroyed; merely disabling the behaviour leaves them running.
    Coroutine* StartCoroutine(IEnumerator routine);
    // Keep a routine across frames as Ref<Coroutine> and pass ref.get(): the runner deletes ended
    // routines, so a kept raw pointer dangles, while the Ref reads null (and null is ignored here).
    void StopCoroutine(Coroutine* routine);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend class BehaviourRegistry;
    friend class Component;
    friend class Coroutine;

    // Runs the transitions implied by the current enabled / active state.
    void Refresh();
    void Destroyed();

    // How many routines hosted here are still running (the runner owns them).
    int liveRoutines_ = 0;
    std::uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool enabledAndActive_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyedCalled_ = false;
};

} // namespace engine
