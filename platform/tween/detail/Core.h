#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace tween::detail {

inline constexpr std::uint32_t kNone = ~0u;

// What a value tween writes to. Custom goes through the stored setter; the others write the target
// object directly, read only while its Ref is alive.
enum class Binding : std::uint8_t {
    Custom,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    AudioVolume,
    AudioPitch
};
// How the value at a point of the ease is made: a straight blend, a rotation (slerp, or a blend of
// Euler angles past 360°), a punch or shake around the start value, or a point on a path.
enum class Plugin : std::uint8_t { Lerp, Slerp, EulerLerp, Punch, Shake, Path };
enum class PathType : std::uint8_t { Linear, CatmullRom };

// One pooled tween or sequence. Everything a tween needs lives here, so creating one in a running
// game reuses a slot and its buffers instead of allocating.
struct Core {
    std::uint32_t index = 0; // its slot in the pool
    std::uint32_t generation = 1;
    bool inUse = false;
    bool isSequence = false;
    std::uint32_t parent = kNone; // the sequence driving it

    // Settings.
    float delay = 0.0f;
    float duration = 0.0f; // one loop
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeA = kDefaultOvershoot;
    float easeB = kDefaultElasticPeriod;
    bool useCurve = false;
    math::AnimationCurve curve;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool isFrom = false;
    std::string textId;
    bool hasIntId = false;
    int intId = 0;
    engine::Ref<engine::Object> target;
    bool hasTarget = false;

    // State.
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool valuesReady = false; // start (and end) captured
    float delayElapsed = 0.0f;
    float loopPos = 0.0f;
    int loopIndex = 0;

    // Value.
    Binding binding = Binding::Custom;
    Plugin plugin = Plugin::Lerp;
    int components = 1;
    math::Vector4 start, end, change;
    Getter get;
    Setter set;
    // Punch and shake: oscillations (punch: over the whole tween; shake: per second), how far a punch
    // swings back past the start (0 … 1), whether a shake dies down, the shake's random seed.
    float vibrato = 10.0f;
    float elasticity = 1.0f;
    bool fadeOut = true;
    std::uint32_t seed = 0;
    // Path: waypoints (the start point is put in front when the tween starts) and the cumulative
    // arc length at each sample, for constant speed along the path.
    PathType pathType = PathType::Linear;
    bool orientToPath = false;
    std::vector<math::Vector3> points;
    std::vector<float> arcLengths;

    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequence content.
    struct Item {
        float at = 0.0f;
        std::uint32_t child = kNone; // kNone: a callback
        std::uint32_t childGeneration = 0;
        Callback callback;
    };
    std::vector<Item> items;
    float lastInsertAt = 0.0f;
    float lastDrivenPos = -1.0f;
};

// The live core behind a handle, or null when the handle is stale or its tween was killed.
Core* Lookup(std::uint32_t index, std::uint32_t generation);
Core& NewCore();
Tween HandleOf(const Core& core);
std::uint32_t IndexOfHandle(const Tween& t);
std::uint32_t GenerationOfHandle(const Tween& t);
std::uint32_t IndexOf(const Core& core);

// Creates a tween writing through `binding` to `target` (Transform or AudioSource).
Tween NewBoundTween(engine::Object* target, Binding binding, Plugin plugin, const math::Vector4& end,
                    float duration);

} // namespace tween::detail
