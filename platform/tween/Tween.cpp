/*
 * Keeps a pool of animation records and moves them on each frame. A handle is an index plus a
 * generation, so its methods look the record up again and do nothing once it is gone. Player-loop
 * hooks call Tweens::Update, which passes the frame time to Advance for each standalone record;
 * Apply then writes the eased value to the target or, for a sequence, places its children at an
 * absolute time through DriveChildren and GotoChild. Start values are read when the delay has run
 * out, so SetRelative counts only before that. A kill just marks the record, and Compact returns
 * it to the pool after the walk, which keeps a record usable while its own callbacks run.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/detail/Core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>

namespace tween {

using detail::Binding;
using detail::Core;
using detail::kNone;
using detail::Plugin;
using math::Vector3;
using math::Vector4;

// Links handles to pool records for the free functions here. A handle made here owns nothing:
// CoreOf gives null as soon as the record is killed or its slot has moved on to another
// generation.
struct Access {
    static Core* CoreOf(const Tween& t) { return detail::Lookup(t.index_, t.generation_); }
    static std::uint32_t Index(const Tween& t) { return t.index_; }
    static std::uint32_t Generation(const Tween& t) { return t.generation_; }
    static Tween Make(std::uint32_t index, std::uint32_t generation) {
        Tween t;
        t.index_ = index;
        t.generation_ = generation;
        return t;
    }
    static Sequence MakeSequence(std::uint32_t index, std::uint32_t generation) {
        Sequence s;
        s.index_ = index;
        s.generation_ = generation;
        return s;
    }
};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCatmullRomSamples = 12; // arc-length samples per path segment

// Records sit behind unique_ptr, so a Core& held during a callback stays valid when that callback
// creates tweens and the vector grows. A record's index is its place in cores and doesn't change.
struct State {
    std::vector<std::unique_ptr<Core>> cores;
    std::vector<std::uint32_t> freeList;
    // May still list records that were killed or taken into a sequence; they stay until the next
    // Compact.
    std::vector<std::uint32_t> active; // standalone tweens and sequences, in creation order
    // Set while Update goes through active. It blocks a nested Update and with it Compact, which
    // would shift the list under the walk.
    bool walking = false;
    bool installed = false;
    // Kept apart from installed: Uninstall removes the hooks but not the reset listener, so a
    // later Install must not add it twice.
    bool resetRegistered = false;
    std::array<engine::PlayerLoop::HookId, 3> hooks{};
};

// Built on first use, so tweens created during static initialisation of other code find it ready.
State& S() {
    static State state;
    return state;
}

// The callback may kill the tween it belongs to, which is why Advance looks at killed again after
// onStart before it goes on.
void Fire(Callback& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
        // A throwing callback must not leave the tween walk half done.
        engine::Debug::LogException(std::current_exception());
    }
}

// A tween that was given no target is not lost; only one whose target was set and now reads as
// null is.
bool TargetLost(const Core& c) { return c.hasTarget && !c.target; }

// An endless tween (loops -1) counts as one loop where a finite length is needed, as inside a
// sequence.
int FiniteLoops(const Core& c) { return c.loops < 1 ? 1 : c.loops; }
// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5 seconds.
float TotalTime(const Core& c) { return c.delay + c.duration * static_cast<float>(FiniteLoops(c)); }

// The result may leave 0 … 1 with overshooting eases or curves, so the blends that use it must not
// clamp.
float EaseAt(const Core& c, float p) {
    return c.useCurve ? c.curve.Evaluate(p) : Evaluate(c.ease, p, c.easeA, c.easeB);
}

// Values travel as Vector4 whatever they animate, so one set of fields and one Read/Write pair
// serve floats, vectors and quaternions.
Vector4 FromV3(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 ToV3(const Vector4& v) { return {v.x, v.y, v.z}; }
Vector4 FromQ(const math::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
math::Quaternion ToQ(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// ---- Reading and writing the animated value ------------------------------------------------------

engine::Transform* TransformOf(const Core& c) { return static_cast<engine::Transform*>(c.target.get()); }
// The cast is unchecked: it holds only while the binding is an audio one and the target is an
// AudioSource.
engine::AudioSource* AudioOf(const Core& c) { return static_cast<engine::AudioSource*>(c.target.get()); }

// Rotations are read in the form the plugin blends, a quaternion for Slerp and Euler angles
// otherwise. Except for Custom, the target must be alive, since it is dereferenced without a test.
Vector4 Read(Core& c) {
    switch (c.binding) {
    case Binding::Custom:
        return c.get ? c.get() : Vector4{};
    case Binding::Position:
        return FromV3(TransformOf(c)->position());
    case Binding::LocalPosition:
        return FromV3(TransformOf(c)->localPosition());
    case Binding::Rotation:
        return c.plugin == Plugin::Slerp ? FromQ(TransformOf(c)->rotation())
                                         : FromV3(TransformOf(c)->eulerAngles());
    case Binding::LocalRotation:
        return c.plugin == Plugin::Slerp ? FromQ(TransformOf(c)->localRotation())
                                         : FromV3(TransformOf(c)->localEulerAngles());
    case Binding::LocalScale:
        return FromV3(TransformOf(c)->localScale());
    case Binding::AudioVolume:
        return {AudioOf(c)->volume(), 0, 0, 0};
    case Binding::AudioPitch:
        return {AudioOf(c)->pitch(), 0, 0, 0};
    }
    return {};
}

// Counterpart of Read. Both must choose the same form for a given binding and plugin, or
// quaternion components would be written as degrees.
void Write(Core& c, const Vector4& v) {
    switch (c.binding) {
    case Binding::Custom:
        if (c.set) c.set(v);
        return;
    case Binding::Position:
        TransformOf(c)->SetPosition(ToV3(v));
        return;
    case Binding::LocalPosition:
        TransformOf(c)->SetLocalPosition(ToV3(v));
        return;
    case Binding::Rotation:
        if (c.plugin == Plugin::Slerp)
            TransformOf(c)->SetRotation(ToQ(v));
        else
            TransformOf(c)->SetEulerAngles(ToV3(v));
        return;
    case Binding::LocalRotation:
        if (c.plugin == Plugin::Slerp)
            TransformOf(c)->SetLocalRotation(ToQ(v));
        else
            TransformOf(c)->SetLocalEulerAngles(ToV3(v));
        return;
    case Binding::LocalScale:
        TransformOf(c)->SetLocalScale(ToV3(v));
        return;
    case Binding::AudioVolume:
        AudioOf(c)->SetVolume(v.x);
        return;
    case Binding::AudioPitch:
        AudioOf(c)->SetPitch(v.x);
        return;
    }
}

// ---- Punch, shake and path ------------------------------------------------------------------------

// A swing that starts towards the punch, oscillates `vibrato` times and dies out linearly; swings
// back past the start are scaled by the elasticity.
float PunchWave(const Core& c, float t) {
    // The factor (1 - t) brings the wave to zero at t = 1. With vibrato 10, t = 0.025 is the first
    // crest, 1 * 0.975; t = 0.075 is the first swing back, -0.925, which an elasticity of 0.5
    // turns into about -0.46.
    const float wave = std::sin(2.0f * kPi * std::max(c.vibrato, 0.0f) * t) * (1.0f - t);
    return wave < 0.0f ? wave * std::clamp(c.elasticity, 0.0f, 1.0f) : wave;
}

// Mixes the bits of x and maps the low 24 to 0 … 1, both ends included; a float holds 24-bit
// integers exactly. There is no stored state, so the same input gives the same value at any frame
// rate.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffffU);
}

// A random point in the unit cube (-1 … 1 on each axis) per shake sample; sample 0 and the last are
// the start itself, so a shake begins and ends where the target stood.
Vector3 ShakeSample(const Core& c, int i, int count) {
    if (i <= 0 || i >= count) return Vector3::zero;
    // Sample i uses the hash inputs base to base + 2, one per axis, and sample i + 1 starts at
    // base + 3, so neighbouring samples share none. Unsigned overflow wraps, which is fine here.
    const std::uint32_t base = c.seed * 2654435761U + static_cast<std::uint32_t>(i) * 3U;
    Vector3 v{Hash01(base) * 2.0f - 1.0f, Hash01(base + 1) * 2.0f - 1.0f, Hash01(base + 2) * 2.0f - 1.0f};
    // The strength falls from sample to sample: with count 6, sample 3 keeps half of it.
    if (c.fadeOut) v *= 1.0f - static_cast<float>(i) / static_cast<float>(count);
    return v;
}

Vector3 ShakeOffset(const Core& c, float t) {
    // The shake is cut into count steps. Vibrato 10 over 0.5 s gives 5 + 1 = 6; t = 0.25 then
    // gives k = 1.5, halfway between samples 1 and 2. The minimum of 2 leaves at least one random
    // sample between the two resting ends.
    const int count = std::max(2, static_cast<int>(std::lround(c.vibrato * c.duration)) + 1);
    const float k = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count);
    const int i = std::min(static_cast<int>(k), count);
    const float f = k - static_cast<float>(i);
    // Smoothstep has zero slope at 0 and 1, so the motion slows into each sample instead of
    // turning sharply there.
    const float s = f * f * (3.0f - 2.0f * f);
    const Vector3 v = Vector3::LerpUnclamped(ShakeSample(c, i, count), ShakeSample(c, i + 1, count), s);
    // For a shake, change holds the strength per axis, put there by CaptureValues.
    return Vector3::Scale(v, ToV3(c.change));
}

// The two ends of a straight segment give its exact length; a curve has to be measured as a chain
// of short chords.
int PathSamplesPerSegment(const Core& c) {
    return c.pathType == detail::PathType::Linear ? 1 : kCatmullRomSamples;
}

// The point at parameter u in [0, segments] (segment i runs from points[i] to points[i + 1]).
Vector3 PathPoint(const Core& c, float u) {
    const int segments = static_cast<int>(c.points.size()) - 1;
    if (segments <= 0) return c.points.empty() ? Vector3::zero : c.points[0];
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // At the very end u equals the number of segments, which is no valid segment index. Capping i
    // makes it the end of the last one: with 4 points, u = 3 gives i = 2 and f = 1.
    const int i = std::min(static_cast<int>(u), segments - 1);
    const float f = u - static_cast<float>(i);
    const Vector3& p1 = c.points[static_cast<std::size_t>(i)];
    const Vector3& p2 = c.points[static_cast<std::size_t>(i + 1)];
    if (c.pathType == detail::PathType::Linear) return Vector3::LerpUnclamped(p1, p2, f);
    // The first and last segments lack an outer neighbour, so the end point itself stands in for
    // it.
    const Vector3& p0 = c.points[static_cast<std::size_t>(std::max(i - 1, 0))];
    const Vector3& p3 = c.points[static_cast<std::size_t>(std::min(i + 2, segments))];
    const float f2 = f * f;
    const float f3 = f2 * f;
    // The Catmull-Rom polynomial yields p1 at f = 0 and p2 at f = 1, which is why the curve goes
    // through the waypoints; p0 and p3 only shape its tangents.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * f + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * f2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * f3);
}

// Entry s is the distance from the start to sample s, so the table begins at 0 and doesn't fall.
// Three points on a curve give 2 * 12 + 1 = 25 entries. It has to be rebuilt whenever points
// changes, because PathParameterAt relies on the two matching.
void BuildArcLengths(Core& c) {
    c.arcLengths.clear();
    const int segments = static_cast<int>(c.points.size()) - 1;
    const int per = PathSamplesPerSegment(c);
    c.arcLengths.push_back(0.0f);
    Vector3 previous = PathPoint(c, 0.0f);
    for (int s = 1; s <= segments * per; ++s) {
        const Vector3 p = PathPoint(c, static_cast<float>(s) / static_cast<float>(per));
        c.arcLengths.push_back(c.arcLengths.back() + Vector3::Distance(previous, p));
        previous = p;
    }
}

// The path parameter at fraction `e` of the path's length: equal steps of e cover equal distances.
float PathParameterAt(const Core& c, float e) {
    // Without a length there is nothing to spread the progress over, so the path stays at its
    // first point.
    if (c.arcLengths.size() < 2 || c.arcLengths.back() <= 0.0f) return 0.0f;
    const float d = std::clamp(e, 0.0f, 1.0f) * c.arcLengths.back();
    // Finds the first sample at or beyond distance d. The search begins at the second entry so
    // that j - 1 is valid. Linear lengths {0, 3, 4} with e = 0.5 give d = 2, j = 1 and f = 2/3, so
    // the parameter is 2/3 of the first segment.
    const auto it = std::lower_bound(c.arcLengths.begin() + 1, c.arcLengths.end(), d);
    const auto j = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
        it - c.arcLengths.begin(), static_cast<std::ptrdiff_t>(c.arcLengths.size()) - 1));
    const float l0 = c.arcLengths[j - 1];
    const float l1 = c.arcLengths[j];
    // Two equal waypoints give a stretch of length zero; the test avoids dividing by it.
    const float f = l1 > l0 ? (d - l0) / (l1 - l0) : 0.0f;
    // Turns a sample position back into segment units, which PathPoint expects.
    return (static_cast<float>(j - 1) + f) / static_cast<float>(PathSamplesPerSegment(c));
}

// ---- Values over time -----------------------------------------------------------------------------

void CaptureValues(Core& c) {
    // Runs once per record. From() sets the flag too, so the values it swapped are not overwritten
    // here, and a path does not get its starting point inserted twice.
    if (c.valuesReady) return;
    c.valuesReady = true;
    if (c.plugin == Plugin::Path) {
        const Vector3 here = ToV3(Read(c));
        // The current position becomes points[0] and the given waypoints move up by one. That is
        // why the relative offset below starts at index 1: the first point is already absolute.
        c.points.insert(c.points.begin(), here);
        if (c.relative)
            for (std::size_t i = 1; i < c.points.size(); ++i)
                c.points[i] += here;
        BuildArcLengths(c);
        c.start = FromV3(here);
        return;
    }
    c.start = Read(c);
    // These two add an offset to start that fades to nothing, so their end is the start.
    if (c.plugin == Plugin::Punch || c.plugin == Plugin::Shake) {
        c.change = c.end; // the punch or shake strength
        c.end = c.start;
        return;
    }
    if (c.plugin == Plugin::Slerp) {
        // Rotations combine by multiplication, not by adding components. change is left alone
        // because the slerp works from start and end directly.
        if (c.relative) c.end = FromQ(ToQ(c.start) * ToQ(c.end));
        return;
    }
    // Turns a relative end into an absolute one: start 5 and end 3 become end 8 and change 3.
    if (c.relative) c.end = c.start + c.end;
    c.change = c.end - c.start;
}

void Apply(Core& c);

// Position in the current loop as the content sees it (a yoyo plays odd loops backwards).
float ContentPosition(const Core& c) {
    // With duration 2, loop 1 of a yoyo at loopPos 0.5 shows the content at 1.5.
    const bool backwards = c.loopType == LoopType::Yoyo && (c.loopIndex % 2) == 1;
    return backwards ? c.duration - c.loopPos : c.loopPos;
}

void ApplyValue(Core& c) {
    if (!c.valuesReady) return;
    // A tween of zero length counts as finished, so it shows its end value and nothing is divided
    // by zero.
    const float p = c.duration > 0.0f ? ContentPosition(c) / c.duration : 1.0f;
    const float e = EaseAt(c, p);
    Vector4 v;
    switch (c.plugin) {
    case Plugin::Lerp:
    case Plugin::EulerLerp:
        v = c.start + c.change * e;
        // Each finished loop adds one whole change: with change 3, loopIndex 2 and e = 0.5 the
        // value is start + 1.5 + 6.
        if (c.loopType == LoopType::Incremental) v += c.change * static_cast<float>(c.loopIndex);
        break;
    case Plugin::Slerp:
        v = FromQ(math::Quaternion::SlerpUnclamped(ToQ(c.start), ToQ(c.end), e));
        break;
    case Plugin::Punch:
        // The wave runs on eased progress, so the ease sets how fast the swings follow each other.
        v = c.start + c.change * PunchWave(c, e);
        break;
    case Plugin::Shake:
        v = c.start + FromV3(ShakeOffset(c, e));
        break;
    case Plugin::Path: {
        const float u = PathParameterAt(c, e);
        v = FromV3(PathPoint(c, u));
        if (c.orientToPath && c.binding == Binding::Position) {
            // Looks a hundredth of a segment further along. At the end of the path PathPoint
            // clamps, the difference is zero, and the last rotation is kept because a zero vector
            // gives no direction.
            const Vector3 ahead = PathPoint(c, u + 0.01f) - ToV3(v);
            if (ahead.sqrMagnitude() > 1e-10f)
                TransformOf(c)->SetRotation(math::Quaternion::LookRotation(ahead));
        }
        break;
    }
    }
    Write(c, v);
}

// Values are captured before onStart runs, so moving the target in that callback does not change
// where the tween starts. A sequence captures nothing itself; its children do so when they are
// first reached.
void Start(Core& c) {
    c.started = true;
    if (!c.isSequence) CaptureValues(c);
    Fire(c.onStart);
}

void KillCore(Core& c, bool complete);
// Declared ahead because sequences can be nested: DriveChildren calls GotoChild, which calls
// DriveChildren for a child sequence.
void DriveChildren(Core& s, float pos);

// Places a tween that a sequence drives at `local` seconds of its own time (delay included).
void GotoChild(Core& c, float local) {
    if (c.killed) return;
    if (TargetLost(c)) {
        c.killed = true;
        return;
    }
    if (local < c.delay) {
        // Before the child's first loop only the delay clock is set. Clearing complete below lets
        // its end callbacks fire again on the next pass forward.
        c.delayElapsed = std::max(local, 0.0f);
        if (c.started) { // went back into the delay: show the start again
            c.loopIndex = 0;
            c.loopPos = 0.0f;
            Apply(c);
        }
        c.complete = false;
        return;
    }
    c.delayElapsed = c.delay;
    if (!c.started) {
        Start(c);
        if (c.killed) return;
    }
    const float t = local - c.delay;
    const int loops = FiniteLoops(c);
    // At or past the end the child is held on the last moment of its last loop; a child of zero
    // duration gets here at once.
    if (c.duration <= 0.0f || t >= c.duration * static_cast<float>(loops)) {
        c.loopIndex = loops - 1;
        c.loopPos = c.duration;
        Apply(c);
        // The sequence keeps placing finished children on later steps, so this flag makes the end
        // callbacks fire once per pass.
        if (!c.complete) {
            c.complete = true;
            Fire(c.onUpdate);
            Fire(c.onStepComplete);
            Fire(c.onComplete);
        }
        return;
    }
    // With duration 2, 3 loops and t = 4.5 the index is 2 and loopPos 0.5. The cap guards against
    // a division that rounds up to the loop count.
    const int index = std::min(static_cast<int>(t / c.duration), loops - 1);
    if (index != c.loopIndex && c.isSequence) {
        // The child sequence wrapped: finish the loop it was in before starting the next one.
        DriveChildren(c, c.loopType == LoopType::Yoyo && (c.loopIndex % 2) == 1 ? 0.0f : c.duration);
        // -1 means that nothing has been driven yet, so callbacks at time 0 fire again in the new
        // loop. A yoyo turns round where it stands and must keep its position.
        if (c.loopType != LoopType::Yoyo) c.lastDrivenPos = -1.0f;
    }
    c.loopIndex = index;
    c.loopPos = t - static_cast<float>(index) * c.duration;
    c.complete = false;
    Apply(c);
    Fire(c.onUpdate);
}

// Moves the content to pos, in seconds of the sequence's own time. The direction comes from the
// last driven position, and going backwards visits the items in reverse, so of several tweens on
// one property the earliest added writes last.
void DriveChildren(Core& s, float pos) {
    const float previous = s.lastDrivenPos;
    const bool forward = pos >= previous;
    const std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        Core::Item& item = s.items[forward ? k : n - 1 - k];
        if (item.child == kNone) {
            // A callback fires when this step passes its time, with one end of the interval open
            // so that it is not counted twice. A callback at 1.0 fires on the step from 0.9 to 1.1
            // but not on the next from 1.1 to 1.2; going back from 1.1 to 0.9 fires it again.
            const bool crossed = forward ? (previous < item.at && item.at <= pos) ||
                                               (previous < 0.0f && item.at <= 0.0f && pos >= 0.0f)
                                         : (pos < item.at && item.at <= previous);
            if (crossed) Fire(item.callback);
            continue;
        }
        Core* child = detail::Lookup(item.child, item.childGeneration);
        if (!child) continue;
        const float local = pos - item.at;
        // A child not yet reached is left alone, so it reads its start value only when its turn
        // comes, after earlier tweens have moved the target. One that has started is still placed,
        // which takes it back to its start.
        if (local < 0.0f && !child->started) continue;
        GotoChild(*child, local);
    }
    // Stored last, since the crossing tests above need the position before this step.
    s.lastDrivenPos = pos;
}

void Apply(Core& c) {
    if (c.isSequence)
        DriveChildren(c, ContentPosition(c));
    else
        ApplyValue(c);
}

// Every child back to the state of a fresh loop (callbacks fire again, values re-applied).
void RewindChildren(Core& s) {
    // Only bookkeeping is reset; no value is written and started stays set. Children therefore
    // keep the start values of their first run, and every loop plays from the same place.
    for (Core::Item& item : s.items) {
        if (item.child == kNone) continue;
        if (Core* child = detail::Lookup(item.child, item.childGeneration)) {
            child->complete = false;
            if (child->isSequence) {
                child->lastDrivenPos = -1.0f;
                RewindChildren(*child);
            }
        }
    }
    s.lastDrivenPos = -1.0f;
}

void FinishLoopBeforeWrap(Core& c) {
    if (!c.isSequence) return;
    // The caller has set loopPos to the duration, so the content position is the duration on a
    // forward loop and 0 on a backward one. Driving there first keeps children and callbacks
    // between the last frame and the loop's end from being missed. A plain value tween needs none
    // of this, as its next Apply depends on the new position alone.
    DriveChildren(c, ContentPosition(c) <= 0.0f ? 0.0f : c.duration);
    if (c.loopType != LoopType::Yoyo) RewindChildren(c);
}

// Advances a standalone tween by `dt` seconds of its own time.
void Advance(Core& c, float dt) {
    if (c.complete) return;
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.delay) return;
        // Time beyond the delay goes into the first loop: delay 1, 0.9 elapsed and dt 0.3 leave
        // 0.2. Otherwise the tween would start late by part of a frame.
        dt = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    if (!c.started) {
        Start(c);
        if (c.killed) return;
    }
    bool completedNow = false;
    float pos = c.loopPos + dt;
    // A tween without length finishes in one step whatever its loop count, even an endless one; in
    // the loop below it would never get past its duration.
    if (c.duration <= 0.0f) {
        c.loopIndex = FiniteLoops(c) - 1;
        pos = 0.0f;
        completedNow = true;
    }
    while (!completedNow && pos >= c.duration) {
        // On the last loop the position stops exactly at the duration, so the final value is the
        // end value and loopIndex stays on that loop.
        if (c.loops >= 1 && c.loopIndex + 1 >= c.loops) {
            pos = c.duration;
            completedNow = true;
            break;
        }
        c.loopPos = c.duration;
        FinishLoopBeforeWrap(c);
        Fire(c.onStepComplete);
        // The step callback may have killed or completed the tween, and then its position must not
        // move on.
        if (c.killed || c.complete) return;
        pos -= c.duration;
        ++c.loopIndex;
        if (pos >= c.duration) {
            // A long frame over short loops: skip whole loops at once (their step callbacks with them).
            int skip = static_cast<int>(pos / c.duration);
            // With duration 0.1 and 0.35 left, skip is 3 and 0.05 remains. The cap stops at the
            // last loop, which the test at the top of the while then completes.
            if (c.loops >= 1) skip = std::min(skip, c.loops - 1 - c.loopIndex);
            c.loopIndex += skip;
            pos -= static_cast<float>(skip) * c.duration;
        }
    }
    c.loopPos = pos;
    Apply(c);
    Fire(c.onUpdate);
    // onUpdate may have called Complete() or Kill() itself; the end callbacks must not run a
    // second time then.
    if (completedNow && !c.killed && !c.complete) {
        c.complete = true;
        Fire(c.onStepComplete);
        Fire(c.onComplete);
        // Without autoKill the record stays, complete but alive, so that Restart can play it
        // again.
        if (c.autoKill && !c.killed) KillCore(c, false);
    }
}

// Jumps to the end past any remaining delay and loops; an endless tween stops at the end of its
// current loop. The yoyo rule still applies, so one with 2 loops ends where it began. Setting
// complete before the callbacks makes a nested Complete() return at once.
void CompleteCore(Core& c) {
    if (c.complete || c.killed) return;
    c.delayElapsed = c.delay;
    if (!c.started) {
        Start(c);
        if (c.killed) return;
    }
    if (c.loops >= 1) c.loopIndex = c.loops - 1;
    c.loopPos = c.duration;
    Apply(c);
    c.complete = true;
    Fire(c.onUpdate);
    Fire(c.onComplete);
    if (c.autoKill && !c.killed) KillCore(c, false);
}

// Marks the record as killed, which makes its handles dead at once because Lookup rejects it; the
// slot is not reused until it is recycled. With complete set, the tween is taken to its end first.
void KillCore(Core& c, bool complete) {
    if (c.killed) return;
    if (complete) {
        if (c.parent != kNone)
            GotoChild(c, TotalTime(c));
        else {
            const bool autoKill = c.autoKill;
            // With autoKill off, CompleteCore leaves the kill to the lines below, so onKill fires
            // once in either case.
            c.autoKill = false;
            CompleteCore(c);
            c.autoKill = autoKill;
        }
        // A callback during completion may already have killed it, and onKill has fired then.
        if (c.killed) return;
    }
    c.killed = true;
    c.playing = false;
    // What a killed sequence holds goes with it: no later kill by target or id finds it again.
    for (Core::Item& item : c.items)
        if (item.child != kNone)
            if (Core* child = detail::Lookup(item.child, item.childGeneration)) {
                // Children are only marked; their own onKill is not called.
                child->killed = true;
                child->playing = false;
            }
    Fire(c.onKill);
}

void Recycle(Core& c) {
    for (Core::Item& item : c.items) {
        if (item.child == kNone) continue;
        // Reads the slot directly because Lookup would hide a child that is already marked killed.
        // The generation test leaves a slot alone if it has since gone to another tween.
        Core& owned = *S().cores[item.child];
        if (owned.inUse && owned.generation == item.childGeneration) Recycle(owned);
    }
    c.items.clear();
    c.points.clear();
    c.arcLengths.clear();
    c.textId.clear();
    c.target = nullptr;
    c.get.Reset();
    c.set.Reset();
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onStepComplete.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();

    // NewCore hands a slot out as it finds it, so settings must be back at their defaults here,
    // and a field added to Core needs a line too. curve may stay as it is, since it is read only
    // while useCurve is set.
    c.inUse = false;
    c.isSequence = false;
    c.parent = kNone;
    c.delay = 0.0f;
    c.duration = 0.0f;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.ease = Ease::OutQuad;
    c.easeA = kDefaultOvershoot;
    c.easeB = kDefaultElasticPeriod;
    c.useCurve = false;
    c.updateType = UpdateType::Normal;
    c.unscaled = false;
    c.autoKill = true;
    c.relative = false;
    c.isFrom = false;
    c.hasIntId = false;
    c.intId = 0;
    c.hasTarget = false;
    c.playing = true;
    c.started = false;
    c.complete = false;
    c.killed = false;
    c.valuesReady = false;
    c.delayElapsed = 0.0f;
    c.loopPos = 0.0f;
    c.loopIndex = 0;
    c.binding = Binding::Custom;
    c.plugin = Plugin::Lerp;
    c.components = 1;
    c.start = c.end = c.change = Vector4{};
    c.vibrato = 10.0f;
    c.elasticity = 1.0f;
    c.fadeOut = true;
    c.seed = 0;
    c.pathType = detail::PathType::Linear;
    c.orientToPath = false;
    c.lastInsertAt = 0.0f;
    c.lastDrivenPos = -1.0f;
    // Old handles stop matching from here on: one made at generation 4 no longer fits a slot at 5.
    ++c.generation;
    S().freeList.push_back(c.index);
}

// Drops killed tweens and those taken into sequences from the active list; killed ones go back to
// the pool. Runs between walks only.
void Compact() {
    State& s = S();
    // Filters the list in place and keeps the creation order, which is also the update order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.active.size(); ++i) {
        Core& c = *s.cores[s.active[i]];
        // A child only leaves the list here. Its sequence holds it from now on, and Recycle
        // reaches it through the sequence's items.
        if (!c.inUse || c.parent != kNone) continue;
        if (c.killed) {
            Recycle(c);
            continue;
        }
        s.active[kept++] = s.active[i];
    }
    s.active.resize(kept);
}

// Matching for kills by target or id, over standalone tweens and what sequences hold.
template <class Match>
int KillWhere(Match&& match, bool complete) {
    int count = 0;
    State& s = S();
    // Goes by index and reads the size each time, because callbacks may create tweens and grow the
    // pool; new ones that match are killed as well. A child whose sequence was killed earlier in
    // the walk is already marked and is not counted.
    for (std::size_t i = 0; i < s.cores.size(); ++i) {
        Core& c = *s.cores[i];
        if (!c.inUse || c.killed || !match(c)) continue;
        KillCore(c, complete);
        ++count;
    }
    return count;
}

} // namespace

// ---- detail ---------------------------------------------------------------------------------------

namespace detail {

// A killed record counts as gone even before it is recycled, so callers need no test of their own
// for it.
Core* Lookup(std::uint32_t index, std::uint32_t generation) {
    State& s = S();
    if (index >= s.cores.size()) return nullptr;
    Core& c = *s.cores[index];
    return c.inUse && !c.killed && c.generation == generation ? &c : nullptr;
}

std::uint32_t IndexOf(const Core& core) { return core.index; }

// The first tween installs the hooks. A free slot is used before the pool grows. A tween created
// during an update walk is appended behind the range being walked, so it first moves in a later
// pass.
Core& NewCore() {
    Tweens::Install();
    State& s = S();
    std::uint32_t index;
    if (!s.freeList.empty()) {
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.cores.size());
        s.cores.push_back(std::make_unique<Core>());
        s.cores.back()->index = index;
    }
    Core& c = *s.cores[index];
    c.inUse = true;
    s.active.push_back(index);
    return c;
}

Tween HandleOf(const Core& core) { return Access::Make(IndexOf(core), core.generation); }
std::uint32_t IndexOfHandle(const Tween& t) { return Access::Index(t); }
std::uint32_t GenerationOfHandle(const Tween& t) { return Access::Generation(t); }

// A negative duration becomes 0, which finishes on the first step. There is no target, so nothing
// stops the tween by itself unless SetTarget is called.
Tween NewValueTween(int components, const Vector4& end, float duration, Getter get, Setter set) {
    Core& c = NewCore();
    c.components = components;
    c.end = end;
    c.duration = std::max(duration, 0.0f);
    c.get = std::move(get);
    c.set = std::move(set);
    return HandleOf(c);
}

Tween NewBoundTween(engine::Object* target, Binding binding, Plugin plugin, const Vector4& end,
                    float duration) {
    // The empty handle lets callers chain settings on a null object; each of them does nothing.
    if (!target) return {};
    Core& c = NewCore();
    c.binding = binding;
    c.plugin = plugin;
    c.components = 3;
    c.end = end;
    c.duration = std::max(duration, 0.0f);
    c.target = target;
    c.hasTarget = true;
    return HandleOf(c);
}

} // namespace detail

// ---- Tween handle ---------------------------------------------------------------------------------

bool Tween::IsActive() const { return Access::CoreOf(*this) != nullptr; }
// Tells about the tween's own flag: it is true during the delay too, and for a child even while
// its sequence is paused.
bool Tween::IsPlaying() const {
    const Core* c = Access::CoreOf(*this);
    return c && c->playing && !c->complete;
}
// A standalone tween with autoKill is killed right after its completion callbacks, so later on
// this can be true only with autoKill off.
bool Tween::IsComplete() const {
    const Core* c = Access::CoreOf(*this);
    return c && c->complete;
}
// The length of one loop, without delay or repeats.
float Tween::Duration() const {
    const Core* c = Access::CoreOf(*this);
    return c ? c->duration : 0.0f;
}
// The time within the current loop, not since the start.
float Tween::Elapsed() const {
    const Core* c = Access::CoreOf(*this);
    return c ? c->loopPos : 0.0f;
}
int Tween::CompletedLoops() const {
    const Core* c = Access::CoreOf(*this);
    if (!c) return 0;
    // loopIndex counts from 0 and stays on the last loop at the end, so 3 finished loops read 2 +
    // 1.
    return c->complete ? c->loopIndex + 1 : c->loopIndex;
}

// The two overloads replace each other: the one called last decides whether the named ease or the
// curve is used.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (Core* c = Access::CoreOf(*this)) {
        c->ease = ease;
        c->easeA = overshootOrAmplitude;
        c->easeB = period;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(const math::AnimationCurve& curve) {
    if (Core* c = Access::CoreOf(*this)) {
        c->curve = curve;
        c->useCurve = true;
    }
    return *this;
}
// Set delay and loops before placing the tween in a sequence, which measures its total time at
// that moment.
Tween& Tween::SetDelay(float seconds) {
    if (Core* c = Access::CoreOf(*this)) c->delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = Access::CoreOf(*this)) {
        // Any negative count means endless and is stored as -1; 0 is raised to 1.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(UpdateType type, bool unscaledTime) {
    if (Core* c = Access::CoreOf(*this)) {
        c->updateType = type;
        c->unscaled = unscaledTime;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (Core* c = Access::CoreOf(*this)) c->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetId(std::string_view id) {
    if (Core* c = Access::CoreOf(*this)) c->textId.assign(id);
    return *this;
}
// The number and the text id are stored apart, so a tween can carry both and be found by either.
Tween& Tween::SetId(int id) {
    if (Core* c = Access::CoreOf(*this)) {
        c->hasIntId = true;
        c->intId = id;
    }
    return *this;
}
Tween& Tween::SetTarget(engine::Object* target) {
    if (Core* c = Access::CoreOf(*this)) {
        c->target = target;
        // Remembers that a target was given, so a destroyed one can be told from none at all.
        c->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (Core* c = Access::CoreOf(*this)) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (Core* c = Access::CoreOf(*this)) c->relative = relative;
    return *this;
}
Tween& Tween::From() {
    Core* c = Access::CoreOf(*this);
    // The swap only makes sense while no start value has been taken. Punches, shakes and paths are
    // turned away below because they have no end value to trade with.
    if (!c || c->isSequence || c->started || c->valuesReady || TargetLost(*c)) return *this;
    if (c->plugin != Plugin::Lerp && c->plugin != Plugin::EulerLerp && c->plugin != Plugin::Slerp)
        return *this;
    // The current value is read now, not when the tween starts, and becomes the end. A position at
    // 5 with end value 2 jumps to 2 and moves back to 5; with SetRelative called beforehand it
    // would start from 7.
    const Vector4 current = Read(*c);
    const Vector4 from = c->relative ? current + c->end : c->end;
    c->isFrom = true;
    c->valuesReady = true;
    c->start = from;
    c->end = current;
    c->change = c->end - c->start;
    // Written at once, so the target does not show its old value while a delay runs or before the
    // next update.
    Write(*c, from);
    return *this;
}
// Each event holds one callback; setting another replaces it.
Tween& Tween::OnStart(Callback fn) {
    if (Core* c = Access::CoreOf(*this)) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    if (Core* c = Access::CoreOf(*this)) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    if (Core* c = Access::CoreOf(*this)) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    if (Core* c = Access::CoreOf(*this)) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    if (Core* c = Access::CoreOf(*this)) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (Core* c = Access::CoreOf(*this)) KillCore(*c, complete);
}
void Tween::Complete() {
    Core* c = Access::CoreOf(*this);
    if (!c) return;
    // A child is placed at its end rather than auto-killed, since its sequence still holds it. The
    // sequence's next step may put it back to where its own clock says.
    if (c->parent != kNone)
        GotoChild(*c, TotalTime(*c));
    else
        CompleteCore(*c);
}
void Tween::Pause() {
    // Update looks at this flag for standalone records only, so what pauses a child is pausing its
    // sequence.
    if (Core* c = Access::CoreOf(*this)) c->playing = false;
}
void Tween::Play() {
    if (Core* c = Access::CoreOf(*this)) c->playing = true;
}
void Tween::Restart() {
    Core* c = Access::CoreOf(*this);
    // A child's time belongs to its sequence, so it cannot be restarted alone.
    if (!c || c->parent != kNone) return;
    if (c->started) {
        c->loopIndex = 0;
        c->loopPos = 0.0f;
        if (c->isSequence) {
            // Driving to 0 comes first, so started children go back to their start values. After
            // the rewind the last position is -1, and the same call would count as a step forward.
            DriveChildren(*c, 0.0f);
            RewindChildren(*c);
        } else
            Apply(*c);
    }
    // The delay runs again, but started stays set: the captured start values are kept and onStart
    // does not fire a second time.
    c->delayElapsed = 0.0f;
    c->complete = false;
    c->playing = true;
}

// ---- Sequence -------------------------------------------------------------------------------------

namespace {

// Gives null, and so turns the calling method into a no-op, for a dead handle, a plain tween or a
// running sequence.
Core* OpenSequence(const Tween& handle) {
    Core* s = Access::CoreOf(handle);
    if (!s || !s->isSequence) return nullptr;
    if (s->started) {
        engine::Debug::LogError("tween: a sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

void Place(Core& s, float at, const Tween& tween) {
    Core* c = Access::CoreOf(tween);
    // A tween can have one parent and must not have started, since its start value is to be read
    // when the sequence reaches it.
    if (!c || c == &s || c->parent != kNone || c->started) {
        engine::Debug::LogError("tween: only a fresh tween that is in no sequence can be placed in one");
        return;
    }
    at = std::max(at, 0.0f);
    // From here on Update skips the tween and Compact drops it from the active list; it moves only
    // when the sequence drives it.
    c->parent = detail::IndexOf(s);
    c->playing = true;
    Core::Item item;
    item.at = at;
    item.child = detail::IndexOf(*c);
    item.childGeneration = c->generation;
    s.items.push_back(std::move(item));
    s.lastInsertAt = at;
    // The duration follows the furthest end: a tween of 1 s placed at 1.5 extends a 2 s sequence
    // to 2.5, while one at 0.5 leaves it at 2.
    s.duration = std::max(s.duration, at + TotalTime(*c));
}

} // namespace

// Starts at the end of the whole sequence so far, which need not be the end of the tween added
// last.
Sequence& Sequence::Append(Tween tween) {
    if (Core* s = OpenSequence(*this)) Place(*s, s->duration, tween);
    return *this;
}
// Starts together with the tween placed last: after appending 1 s and then 2 s, a joined tween
// begins at 1. Callbacks and appended intervals do not move that mark.
Sequence& Sequence::Join(Tween tween) {
    if (Core* s = OpenSequence(*this)) Place(*s, s->lastInsertAt, tween);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (Core* s = OpenSequence(*this)) Place(*s, atSeconds, tween);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // A gap needs no item; the longer duration alone makes the next Append start later.
    if (Core* s = OpenSequence(*this)) s->duration += std::max(seconds, 0.0f);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (Core* s = OpenSequence(*this)) {
        seconds = std::max(seconds, 0.0f);
        // Tweens and callbacks all move by the same amount, and lastInsertAt moves with them so
        // that a later Join still lines up.
        for (Core::Item& item : s->items)
            item.at += seconds;
        s->duration += seconds;
        s->lastInsertAt += seconds;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(Callback fn) { return InsertCallback(Duration(), std::move(fn)); }
Sequence& Sequence::InsertCallback(float atSeconds, Callback fn) {
    if (Core* s = OpenSequence(*this)) {
        // An item without a child is a callback, which is how DriveChildren tells the two apart.
        Core::Item item;
        item.at = std::max(atSeconds, 0.0f);
        item.callback = std::move(fn);
        s->items.push_back(std::move(item));
        s->duration = std::max(s->duration, item.at);
    }
    return *this;
}

// ---- Tweens ---------------------------------------------------------------------------------------

Sequence Tweens::CreateSequence() {
    // A sequence is a pool record like the others, with items instead of a value. Left empty it
    // has no length and completes on its first step.
    Core& c = detail::NewCore();
    c.isSequence = true;
    c.ease = Ease::Linear;
    return Access::MakeSequence(c.index, c.generation);
}

int Tweens::Kill(const engine::Object* target, bool complete) {
    // Without this test null would match tweens whose target has been destroyed.
    if (!target) return 0;
    return KillWhere([target](const Core& c) { return c.hasTarget && c.target.get() == target; }, complete);
}
int Tweens::Kill(std::string_view id, bool complete) {
    // Tweens without a text id are left out, so an empty id matches nothing.
    return KillWhere([id](const Core& c) { return !c.textId.empty() && c.textId == id; }, complete);
}
int Tweens::Kill(int id, bool complete) {
    return KillWhere([id](const Core& c) { return c.hasIntId && c.intId == id; }, complete);
}
int Tweens::KillTargetWithId(const engine::Object* target, std::string_view id, bool complete) {
    if (!target) return 0;
    return KillWhere(
        [target, id](const Core& c) {
            return c.hasTarget && c.target.get() == target && !c.textId.empty() && c.textId == id;
        },
        complete);
}
int Tweens::KillAll(bool complete) {
    // Only top-level records are matched; children go with their sequence.
    return KillWhere([](const Core& c) { return c.parent == kNone; }, complete);
}

bool Tweens::IsTweening(const engine::Object* target) {
    if (!target) return false;
    for (const auto& c : S().cores)
        if (c->inUse && !c->killed && c->hasTarget && c->target.get() == target) return true;
    return false;
}
bool Tweens::IsTweening(std::string_view id) {
    for (const auto& c : S().cores)
        if (c->inUse && !c->killed && !c->textId.empty() && c->textId == id) return true;
    return false;
}

// A sequence counts as one whatever it holds. Paused tweens count, and so do finished ones that
// are not killed.
int Tweens::ActiveCount() {
    int n = 0;
    for (const auto& c : S().cores)
        if (c->inUse && !c->killed && c->parent == kNone) ++n;
    return n;
}
int Tweens::PooledCount() { return static_cast<int>(S().cores.size()); }

void Tweens::Reserve(int count) {
    State& s = S();
    while (static_cast<int>(s.cores.size()) < count) {
        // The next index equals the current size, so it must be taken before the record is added.
        s.freeList.push_back(static_cast<std::uint32_t>(s.cores.size()));
        s.cores.push_back(std::make_unique<Core>());
        s.cores.back()->index = s.freeList.back();
    }
    s.active.reserve(static_cast<std::size_t>(count));
    s.freeList.reserve(static_cast<std::size_t>(count));
}

void Tweens::Install() {
    State& s = S();
    if (s.installed) return;
    using engine::PlayerLoop;
    // The hook reads the frame times when it runs, not when it is installed.
    auto pass = [](UpdateType type) {
        return [type] { Update(type, engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); };
    };
    s.hooks[0] =
        PlayerLoop::AddHook(PlayerLoop::Phase::UpdateRoutines, pass(UpdateType::Normal), kUpdateHookOrder);
    s.hooks[1] = PlayerLoop::AddHook(PlayerLoop::Phase::LateTweens, pass(UpdateType::Late));
    s.hooks[2] =
        PlayerLoop::AddHook(PlayerLoop::Phase::FixedUpdate, pass(UpdateType::Fixed), kFixedHookOrder);
    if (!s.resetRegistered) {
        engine::Runtime::AddResetListener(&Tweens::Reset);
        s.resetRegistered = true;
    }
    s.installed = true;
}

// Existing tweens keep their state and stand still until Update is called again; creating a tween
// installs the hooks anew.
void Tweens::Uninstall() {
    State& s = S();
    if (!s.installed) return;
    for (auto id : s.hooks)
        engine::PlayerLoop::RemoveHook(id);
    s.installed = false;
}

bool Tweens::IsInstalled() { return S().installed; }

// Empties the pool without calling any callback. Only top-level records are visited, because
// Recycle takes their children along.
void Tweens::Reset() {
    State& s = S();
    for (auto& c : s.cores)
        if (c->inUse && c->parent == kNone) {
            c->killed = true;
            Recycle(*c);
        }
    s.active.clear();
}

void Tweens::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    State& s = S();
    if (s.walking) return; // a pass started from a callback would update tweens twice in one frame
    s.walking = true;
    // The length is fixed before the walk, so tweens that callbacks create wait for a later pass.
    const std::size_t n = s.active.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *s.cores[s.active[i]];
        // Records that were killed or placed in a sequence since the last pass are only noted
        // here, and Compact removes them after the walk.
        if (!c.inUse || c.killed || c.parent != kNone) {
            anyGone = true;
            continue;
        }
        if (c.updateType != type || !c.playing) continue;
        if (TargetLost(c)) {
            c.killed = true; // the target is gone: stop without touching it or calling back
            anyGone = true;
            continue;
        }
        Advance(c, c.unscaled ? unscaledDeltaTime : deltaTime);
        anyGone = anyGone || c.killed;
    }
    s.walking = false;
    // Runs after walking is cleared, when no record is being advanced. A tween killed after the
    // walk had passed it is noticed on the next pass.
    if (anyGone) Compact();
}

} // namespace tween
