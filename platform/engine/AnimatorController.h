#pragma once

#include "platform/engine/AnimationClip.h"
#include "platform/engine/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The state machine an Animator runs: parameters, states playing clips, and transitions between
// them guarded by conditions on the parameters and, optionally, by the state's exit time.
struct AnimatorController {
    struct Parameter {
        enum class Type : std::uint8_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
        std::string name;
        Type type = Type::Float;
        float defaultValue = 0.0f; // floats and ints; bools: non-zero is true
        void Visit(FieldVisitor& v) {
            v.Field("name", name);
            v.Field("type", type);
            v.Field("defaultValue", defaultValue);
        }
    };
    struct Condition {
        // If / IfNot test a bool or trigger; the others compare a float or int with `threshold`.
        enum class Mode : std::uint8_t { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0.0f;
        void Visit(FieldVisitor& v) {
            v.Field("parameter", parameter);
            v.Field("mode", mode);
            v.Field("threshold", threshold);
        }
    };
    struct Transition {
        std::string destination;
        bool hasExitTime = false;
        float exitTime = 1.0f; // normalised time of the source state (each loop, for looping clips)
        float duration = 0.0f; // seconds of cross-fade
        std::vector<Condition> conditions;
        void Visit(FieldVisitor& v) {
            v.Field("destination", destination);
            v.Field("hasExitTime", hasExitTime);
            v.Field("exitTime", exitTime);
            v.Field("duration", duration);
            v.Field("conditions", conditions);
        }
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.0f;
        std::string speedParameter; // a float parameter multiplying `speed`; empty for none
        std::vector<Transition> transitions;
        void Visit(FieldVisitor& v) {
            v.Field("name", name);
            v.Field("clip", clip);
            v.Field("speed", speed);
            v.Field("speedParameter", speedParameter);
            v.Field("transitions", transitions);
        }
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::string defaultState; // the first state when empty
    // Checked before the current state's own transitions, from whatever state is playing.
    std::vector<Transition> anyStateTransitions;

    void Visit(FieldVisitor& v) {
        v.Field("parameters", parameters);
        v.Field("states", states);
        v.Field("defaultState", defaultState);
        v.Field("anyStateTransitions", anyStateTransitions);
    }
};

} // namespace engine
