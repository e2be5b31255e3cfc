#pragma once

#include "platform/engine/FieldVisitor.h"
#include "platform/math/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

// Keyframed values over time, played by an Animator. Each binding drives one float property of
// one object below the animator's object, named by its path ("" for the animator's own object,
// "Body/Wheel" below it). Built-in properties: "localPosition.x|y|z", "localEulerAngles.x|y|z",
// "localScale.x|y|z" and "active" (above 0.5 is active); other modules add theirs through
// Animator::RegisterProperty (a UI image's colour, a material value, ...).
struct AnimationClip {
    struct Binding {
        std::string path;
        std::string property;
        math::AnimationCurve curve;
        void Visit(FieldVisitor& v) {
            v.Field("path", path);
            v.Field("property", property);
            v.Field("curve", curve);
        }
    };

    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<Binding> bindings;

    void Visit(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("length", length);
        v.Field("loop", loop);
        v.Field("bindings", bindings);
    }
};

} // namespace engine
