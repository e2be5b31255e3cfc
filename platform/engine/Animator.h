#pragma once

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Runs an AnimatorController on its object: the current state's clip plays at the state's speed
// times `speed`, transitions fire when their conditions hold (and, with an exit time, once the
// state has played that far), cross-fading over their duration, and triggers are used up by the
// transition that consumed them. Evaluated once a frame after the update phase (so game code in
// Update sets parameters for this frame and LateUpdate can still override what the clips wrote).
// Only layer 0 exists. Bindings are resolved when the controller is set or the animator enabled;
// playing allocates nothing.
class Animator final : public Behaviour {
public:
    using Getter = float (*)(GameObject&);
    using Setter = void (*)(GameObject&, float);

    // Makes a property animatable by name (see AnimationClip). Registering a name again replaces it.
    static void RegisterProperty(std::string_view name, Getter getter, Setter setter);
    // The id of a state or parameter name (32-bit FNV-1a), as the game keeps them in constants.
    static int StringToHash(std::string_view name);

    struct StateInfo {
        int shortNameHash = 0;
        float normalizedTime = 0.0f; // plays counted: 1.5 is halfway through the second loop
        float length = 0.0f;         // seconds
        float speed = 1.0f;
        bool loop = false;
        bool IsName(std::string_view name) const { return StringToHash(name) == shortNameHash; }
    };

    Animator() = default;
    Animator(const Animator& other);

    float speed = 1.0f;
    // The clips animate only what is drawn (a bobbing buoy), nothing game code reads: while the
    // frames are not drawn (PlayerLoop::Drawing) the state clock and transitions still run, so
    // state queries answer as always, but no value is written; the next drawn frame poses it.
    bool effectOnly = false;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names and hashes are ignored (getters answer false / 0).
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) {
        SetFloat(StringToHash(name), static_cast<float>(value));
    }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(StringToHash(name))); }

    // Jumps to a state at a normalised time (no fade), cancelling a running transition. Layer -1
    // or 0; an unknown state is ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Fades to a state over `durationSeconds`.
    void CrossFade(std::string_view stateName, float durationSeconds);
    bool HasState(int layer, int stateHash) const;

    StateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to; a default StateInfo when no transition runs.
    StateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Advances by `deltaTime` seconds and writes the clips' values (the loop calls it every frame).
    void Advance(float deltaTime);

    void FrameStep(float deltaTime) { Advance(deltaTime); }
    void OnEnable() override;
    void OnDisable() override;
    // "controller" (an asset path to an AnimatorController), "speed", "effectOnly".
    void Visit(FieldVisitor& v) override;

private:
    struct Channel {
        Ref<GameObject> target;
        int property = 0; // index into the property table
        float from = 0.0f, to = 0.0f;
        bool hasFrom = false, hasTo = false;
    };
    struct Curve {
        int channel;
        const math::AnimationCurve* curve;
    };
    struct StateRuntime {
        int hash = 0;
        int speedParameter = -1;
        std::vector<Curve> curves;
    };

    void Build();
    int StateIndex(int hash) const;
    int ParameterIndex(int hash) const;
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    bool TryTransitions(const std::vector<AnimatorController::Transition>& list, float prevNorm, float norm,
                        bool loop);
    void StartTransition(int destination, float duration);
    void Sample(int state, float seconds, bool into);
    StateInfo Info(int state, float seconds) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<StateRuntime> states_;
    std::vector<int> parameterHashes_;
    std::vector<float> parameterValues_;
    std::vector<Channel> channels_;
    int current_ = -1;
    int next_ = -1;
    float currentTime_ = 0.0f; // seconds into the current state
    float nextTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool built_ = false;
};

} // namespace engine
