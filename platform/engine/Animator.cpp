/*
 * Plays the states of an AnimatorController on a tree of objects. Build resolves the states'
 * bindings into channels, one for each pair of target object and property, so that two states
 * driving the same property can be blended. Advance moves time on, starts or finishes a fade,
 * samples the current and the incoming state into the channels, and then writes the results to the
 * objects. Parameters set from outside steer the transitions and are kept as floats whatever their
 * type.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/FrameList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

struct Property {
    std::string name;
    Animator::Getter get;
    Animator::Setter set;
};

// Indices 0-9 are the built-in transform and active properties; Euler channels 3-5 are written
// together so three curves on one rotation do not fight through the angle decomposition.
constexpr int kEulerFirst = 3;
constexpr int kEulerLast = 5;

// Each axis gets its own function, because a table entry has no place for an axis number. The
// setters read the whole vector and put it back with one component changed, so the other axes keep
// their values.
template <int Axis>
float GetPos(GameObject& g) {
    return g.transform()->localPosition()[Axis];
}
template <int Axis>
void SetPos(GameObject& g, float v) {
    math::Vector3 p = g.transform()->localPosition();
    p[Axis] = v;
    g.transform()->SetLocalPosition(p);
}
template <int Axis>
float GetEuler(GameObject& g) {
    return g.transform()->localEulerAngles()[Axis];
}
template <int Axis>
void SetEuler(GameObject& g, float v) {
    math::Vector3 e = g.transform()->localEulerAngles();
    e[Axis] = v;
    g.transform()->SetLocalEulerAngles(e);
}
template <int Axis>
float GetScale(GameObject& g) {
    return g.transform()->localScale()[Axis];
}
template <int Axis>
void SetScale(GameObject& g, float v) {
    math::Vector3 s = g.transform()->localScale();
    s[Axis] = v;
    g.transform()->SetLocalScale(s);
}

// An entry's index is its identity: channels store it and the Euler range above depends on it, so
// new entries go at the end and existing ones stay in place.
std::vector<Property>& Properties() {
    static std::vector<Property> table = {
        {"localPosition.x", GetPos<0>, SetPos<0>},
        {"localPosition.y", GetPos<1>, SetPos<1>},
        {"localPosition.z", GetPos<2>, SetPos<2>},
        {"localEulerAngles.x", GetEuler<0>, SetEuler<0>},
        {"localEulerAngles.y", GetEuler<1>, SetEuler<1>},
        {"localEulerAngles.z", GetEuler<2>, SetEuler<2>},
        {"localScale.x", GetScale<0>, SetScale<0>},
        {"localScale.y", GetScale<1>, SetScale<1>},
        {"localScale.z", GetScale<2>, SetScale<2>},
        {"active", [](GameObject& g) { return g.activeSelf() ? 1.0f : 0.0f; },
         [](GameObject& g, float v) {
             if (g.activeSelf() != (v > 0.5f)) g.SetActive(v > 0.5f);
         }},
    };
    return table;
}

int PropertyIndex(std::string_view name) {
    const auto& table = Properties();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return -1;
}

// Whether a state's play went past its exit time this frame; a looping state exits at that point
// of any loop.
bool ExitReached(float prevNorm, float norm, float exitTime, bool loop) {
    // Without looping, or with an exit time of 1 or more, this stays true once passed, so a
    // transition that waits for its conditions can still fire later.
    if (!loop || exitTime >= 1.0f) return norm >= exitTime;
    const float a = prevNorm - exitTime;
    const float b = norm - exitTime;
    // Compares how many exit points lie behind each time. With an exit time of 0.75, going from
    // 1.7 to 1.8 gives 0.95 and 1.05, so a point was crossed; going from 1.8 to 1.9 crosses none,
    // and the transition waits for the next loop.
    return b >= 0.0f && (a < 0.0f || std::floor(a) < std::floor(b));
}

} // namespace

// Replacing keeps the entry's index, so animators already built pick up the new functions. A
// binding whose property is registered only after Build stays dropped until the next Build.
void Animator::RegisterProperty(std::string_view name, Getter getter, Setter setter) {
    auto& table = Properties();
    const int at = PropertyIndex(name);
    if (at >= 0) {
        table[static_cast<std::size_t>(at)].get = getter;
        table[static_cast<std::size_t>(at)].set = setter;
    } else {
        table.push_back({std::string(name), getter, setter});
    }
}

// FNV-1a over the bytes of the name, in unsigned arithmetic where overflow wraps. Lookups compare
// hashes alone, so names that collide find the first entry.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Copies the settings alone. Channels are left out because they point at the source's objects;
// OnEnable builds the copy's own.
Animator::Animator(const Animator& other)
    : Behaviour(other), speed(other.speed), effectOnly(other.effectOnly), controller_(other.controller_) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    built_ = false;
    if (gameObject()) Build();
}

void Animator::Build() {
    states_.clear();
    channels_.clear();
    parameterHashes_.clear();
    parameterValues_.clear();
    current_ = next_ = -1;
    // Set before the early return, so an animator without a controller is not rebuilt on each
    // Advance.
    built_ = true;
    if (!controller_) return;
    // Parameters come first because the states below look up their speed parameter among them.
    // They keep the controller's order, which ConsumeTriggers relies on to read a parameter's type
    // by the same index.
    for (const auto& p : controller_->parameters) {
        parameterHashes_.push_back(StringToHash(p.name));
        parameterValues_.push_back(p.type == AnimatorController::Parameter::Type::Trigger ? 0.0f
                                                                                          : p.defaultValue);
    }
    Transform* root = transform();
    for (const auto& s : controller_->states) {
        StateRuntime rt;
        rt.hash = StringToHash(s.name);
        rt.speedParameter = s.speedParameter.empty() ? -1 : ParameterIndex(StringToHash(s.speedParameter));
        for (const auto& b : s.clip.bindings) {
            Transform* target = b.path.empty() ? root : root->Find(b.path);
            const int property = PropertyIndex(b.property);
            if (!target || property < 0) continue; // a missing object or property animates nothing
            GameObject* go = target->gameObject();
            // Bindings of different states that drive the same property of the same object share a
            // channel; that is where a fade meets both values.
            auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) {
                return c.target.get() == go && c.property == property;
            });
            int index = static_cast<int>(it - channels_.begin());
            if (it == channels_.end()) {
                Channel c;
                c.target = go;
                c.property = property;
                channels_.push_back(std::move(c));
            }
            // The pointer leads into the controller's clip, which controller_ keeps alive; the
            // index is provisional until the sort below.
            rt.curves.push_back({index, &b.curve});
        }
        states_.push_back(std::move(rt));
    }
    // Keep a target's Euler channels next to each other (see Apply in Advance).
    std::vector<int> order(channels_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Channel& x = channels_[static_cast<std::size_t>(a)];
        const Channel& y = channels_[static_cast<std::size_t>(b)];
        if (x.target.get() != y.target.get()) return x.target.get() < y.target.get();
        return x.property < y.property;
    });
    // The curves still hold the old positions. If an object's z channel was 0 and its x channel 1,
    // the order is {1, 0}, and newIndex sends 0 to 1 and 1 to 0.
    std::vector<int> newIndex(order.size());
    std::vector<Channel> sorted;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(channels_[static_cast<std::size_t>(order[i])]);
    }
    channels_ = std::move(sorted);
    for (auto& s : states_)
        for (auto& c : s.curves)
            c.channel = newIndex[static_cast<std::size_t>(c.channel)];

    const int start = StateIndex(StringToHash(controller_->defaultState));
    current_ = start >= 0 ? start : (states_.empty() ? -1 : 0);
    currentTime_ = 0.0f;
}

int Animator::StateIndex(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int Animator::ParameterIndex(int hash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

// Triggers and booleans share the float storage: 1 is set and 0 is not. A trigger differs in that
// ConsumeTriggers clears it when a transition that tests it fires. Unknown ids are ignored on
// writing and read as 0.
void Animator::SetTrigger(int id) { SetBool(id, true); }
void Animator::ResetTrigger(int id) { SetBool(id, false); }
void Animator::SetBool(int id, bool value) { SetFloat(id, value ? 1.0f : 0.0f); }
bool Animator::GetBool(int id) const { return GetFloat(id) != 0.0f; }
void Animator::SetFloat(int id, float value) {
    if (const int i = ParameterIndex(id); i >= 0) parameterValues_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(int id) const {
    const int i = ParameterIndex(id);
    return i >= 0 ? parameterValues_[static_cast<std::size_t>(i)] : 0.0f;
}

bool Animator::HasState(int layer, int stateHash) const {
    return (layer == 0 || layer == -1) && StateIndex(stateHash) >= 0;
}

// A clip without length counts as a millisecond long, which keeps the divisions and the fmod by
// this length from meeting zero.
float Animator::StateLength(int state) const {
    const float length = controller_->states[static_cast<std::size_t>(state)].clip.length;
    return length > 0.0f ? length : 1e-3f;
}

float Animator::StateSpeed(int state) const {
    const auto& def = controller_->states[static_cast<std::size_t>(state)];
    const int p = states_[static_cast<std::size_t>(state)].speedParameter;
    return def.speed * (p >= 0 ? parameterValues_[static_cast<std::size_t>(p)] : 1.0f);
}

// Jumps without a fade and drops one in progress. The time is a fraction of the clip: 0.5 in a 2
// second clip starts at 1 second. An unknown state leaves everything playing as it was.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) return;
    if (!built_ && gameObject()) Build();
    const int s = StateIndex(stateHash);
    if (s < 0) return;
    current_ = s;
    currentTime_ = (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * StateLength(s);
    next_ = -1;
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds) {
    if (!built_ && gameObject()) Build();
    const int s = StateIndex(StringToHash(stateName));
    if (s < 0) return;
    StartTransition(s, durationSeconds);
}

void Animator::StartTransition(int destination, float duration) {
    // Written as a negation so that a NaN duration also switches at once. fadeDuration_ is
    // therefore above zero whenever a fade runs, as Advance divides by it.
    if (!(duration > 0.0f) || current_ < 0) {
        current_ = destination;
        currentTime_ = 0.0f;
        next_ = -1;
        return;
    }
    next_ = destination;
    nextTime_ = 0.0f;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using Mode = AnimatorController::Condition::Mode;
    for (const auto& c : t.conditions) {
        const int i = ParameterIndex(StringToHash(c.parameter));
        if (i < 0) return false;
        const float v = parameterValues_[static_cast<std::size_t>(i)];
        bool ok = false;
        switch (c.mode) {
        case Mode::If:
            ok = v != 0.0f;
            break;
        case Mode::IfNot:
            ok = v == 0.0f;
            break;
        case Mode::Greater:
            ok = v > c.threshold;
            break;
        case Mode::Less:
            ok = v < c.threshold;
            break;
        case Mode::Equals:
            ok = v == c.threshold;
            break;
        case Mode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions) {
        const int i = ParameterIndex(StringToHash(c.parameter));
        if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type ==
                          AnimatorController::Parameter::Type::Trigger)
            parameterValues_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

// Takes the first transition in list order that passes and reports whether one did. Its triggers
// are cleared at that point and not before, so a transition still waiting for its exit time keeps
// its trigger.
bool Animator::TryTransitions(const std::vector<AnimatorController::Transition>& list, float prevNorm,
                              float norm, bool loop) {
    for (const auto& t : list) {
        if (!t.hasExitTime && t.conditions.empty()) continue; // would fire every frame
        const int destination = StateIndex(StringToHash(t.destination));
        if (destination < 0) continue;
        // The list is recognised by address, so the caller must pass the controller's own, not a
        // copy. Without this check an any-state condition that stays true would start its state
        // again each frame.
        if (&list == &controller_->anyStateTransitions && destination == current_) continue;
        if (t.hasExitTime && !ExitReached(prevNorm, norm, t.exitTime, loop)) continue;
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        StartTransition(destination, t.duration);
        return true;
    }
    return false;
}

void Animator::Sample(int state, float seconds, bool into) {
    const auto& clip = controller_->states[static_cast<std::size_t>(state)].clip;
    const float length = StateLength(state);
    // Looped time wraps, 2.5 seconds in a 1 second clip being 0.5; otherwise the last pose holds.
    const float t =
        clip.loop ? std::fmod(std::max(seconds, 0.0f), length) : std::clamp(seconds, 0.0f, length);
    for (const Curve& c : states_[static_cast<std::size_t>(state)].curves) {
        Channel& ch = channels_[static_cast<std::size_t>(c.channel)];
        const float v = c.curve->Evaluate(t);
        if (into) {
            ch.to = v;
            ch.hasTo = true;
        } else {
            ch.from = v;
            ch.hasFrom = true;
        }
    }
}

void Animator::Advance(float deltaTime) {
    if (!built_) Build();
    if (!controller_ || current_ < 0) return;
    const float dt = deltaTime * speed;

    // No transitions are looked at during a fade, the frame it ends on included. The fade's clock
    // follows the animator's speed but not the speed of either state.
    if (next_ >= 0) {
        currentTime_ += dt * StateSpeed(current_);
        nextTime_ += dt * StateSpeed(next_);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        }
    } else {
        const float length = StateLength(current_);
        const float prevNorm = currentTime_ / length;
        currentTime_ += dt * StateSpeed(current_);
        const float norm = currentTime_ / length;
        const auto& def = controller_->states[static_cast<std::size_t>(current_)];
        if (!TryTransitions(controller_->anyStateTransitions, prevNorm, norm, def.clip.loop))
            TryTransitions(def.transitions, prevNorm, norm, def.clip.loop);
    }
    // Time and transitions have moved on by now, so skipping the writes does not put the animator
    // behind.
    if (effectOnly && !PlayerLoop::Drawing()) return;

    for (Channel& c : channels_)
        c.hasFrom = c.hasTo = false;
    Sample(current_, currentTime_, false);
    const bool fading = next_ >= 0;
    if (fading) Sample(next_, nextTime_, true);
    const float w = fading ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;

    const auto& table = Properties();
    for (std::size_t i = 0; i < channels_.size();) {
        Channel& c = channels_[i];
        GameObject* target = c.target.get();
        auto valueOf = [&](const Channel& ch, float& out) {
            if (!ch.hasFrom && !ch.hasTo) return false;
            // Blends when both states drive the channel: from 2 to 6 at a weight of 0.25 gives 3.
            // A channel driven by one state takes its value in full.
            out = ch.hasFrom && ch.hasTo ? ch.from + (ch.to - ch.from) * w : (ch.hasTo ? ch.to : ch.from);
            return true;
        };
        if (target && c.property >= kEulerFirst && c.property <= kEulerLast) {
            // Starting from the present angles keeps axes without a curve. Build's sort puts a
            // target's Euler channels side by side, so the loop below gathers them in one pass and
            // i then skips past them.
            math::Vector3 euler = target->transform()->localEulerAngles();
            bool any = false;
            std::size_t j = i;
            for (; j < channels_.size() && channels_[j].target.get() == target &&
                   channels_[j].property >= kEulerFirst && channels_[j].property <= kEulerLast;
                 ++j) {
                float v;
                if (valueOf(channels_[j], v)) {
                    euler[channels_[j].property - kEulerFirst] = v;
                    any = true;
                }
            }
            if (any) target->transform()->SetLocalEulerAngles(euler);
            i = j;
            continue;
        }
        float v;
        if (target && valueOf(c, v)) table[static_cast<std::size_t>(c.property)].set(*target, v);
        ++i;
    }
}

// A state of -1, such as the next state when no fade runs, gives a default StateInfo. The time is
// not wrapped, so 2.5 means halfway through the third loop.
Animator::StateInfo Animator::Info(int state, float seconds) const {
    StateInfo info;
    if (state < 0 || !controller_) return info;
    const auto& def = controller_->states[static_cast<std::size_t>(state)];
    info.shortNameHash = states_[static_cast<std::size_t>(state)].hash;
    info.length = def.clip.length;
    info.normalizedTime = seconds / StateLength(state);
    info.speed = def.speed;
    info.loop = def.clip.loop;
    return info;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return Info(current_, currentTime_); }
Animator::StateInfo Animator::GetNextAnimatorStateInfo(int) const { return Info(next_, nextTime_); }
bool Animator::IsInTransition(int) const { return next_ >= 0; }

void Animator::OnEnable() {
    // Enabling starts over, as a freshly shown object expects: default state, default parameters.
    Build();
    // After the update's behaviours, routines and task resumptions; before the late update.
    FrameList<Animator>::Add(this, PlayerLoop::Phase::UpdateTasks, 1000);
}

void Animator::Visit(FieldVisitor& v) {
    v.Field("controller", controller_);
    v.Field("speed", speed);
    v.Field("effectOnly", effectOnly);
    built_ = false; // a loaded controller is bound when the animator is enabled
}

void Animator::OnDisable() { FrameList<Animator>::Remove(this); }

} // namespace engine
