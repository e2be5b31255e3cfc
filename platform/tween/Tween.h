#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {
class Object;
}
namespace math {
class AnimationCurve;
}

namespace tween {

// Restart jumps back to the start value at each loop, Yoyo plays every other loop backwards,
// Incremental adds the change once more at each loop (a counter that keeps climbing).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };
// The frame phase that advances a tween: Normal with the Update routines, Late after the late pass,
// Fixed in every fixed step (with the fixed step's time; none runs while time is frozen).
enum class UpdateType : std::uint8_t { Normal, Late, Fixed };

using Callback = InplaceFunction<void()>;

// A handle to a running tween or sequence. Tweens live in a pool and are recycled once they are
// killed (by default when they complete), so a handle may outlive its tween: every call on a handle
// whose tween is gone does nothing and the queries read false / 0. Handles are cheap to copy.
//
// Settings are meant to be given right after creation, before the first update (the usual chain:
// `DOMove(t, to, 1).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...)`). Callbacks run on the
// main thread inside the tween update; they may create, kill or complete any tween, this one too.
class Tween {
public:
    Tween() = default;

    // False once the tween has been killed (or completed with auto-kill) and for a default handle.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop's length in seconds, without the delay (a sequence: its content's length).
    float Duration() const;
    // Seconds played in the current loop, and loops fully played.
    float Elapsed() const;
    int CompletedLoops() const;

    // Ease of every loop. The default is OutQuad.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = kDefaultElasticPeriod);
    // A curve as the ease: its value at normalised time (0 … 1) is the fraction of the way covered.
    Tween& SetEase(const math::AnimationCurve& curve);
    // Seconds to wait before the start (counted in the tween's own time: scaled or unscaled).
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 loops forever (treated as 1 inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateType type, bool unscaledTime = false);
    // Unscaled (real) time keeps the tween running at time scale 0: prompts during slow motion.
    Tween& SetUpdate(bool unscaledTime);
    // Ids for Tweens::Kill. A tween has at most one text id and one number id.
    Tween& SetId(std::string_view id);
    Tween& SetId(int id);
    // The object the tween animates: Tweens::Kill(target) finds it, and the tween stops silently
    // (no callback) as soon as the object is destroyed. Shortcuts such as DOMove set it themselves.
    Tween& SetTarget(engine::Object* target);
    // Off: a completed tween stays (at its end value) until it is killed; it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value to the current value: the target jumps to the given value now.
    Tween& From();

    Tween& OnStart(Callback fn);        // once, when the delay is over (before the first update)
    Tween& OnUpdate(Callback fn);       // after every update that moved it
    Tween& OnStepComplete(Callback fn); // at the end of every loop
    Tween& OnComplete(Callback fn);     // once, when every loop has played (not when killed early)
    Tween& OnKill(Callback fn);         // once, when it is killed for any reason but a destroyed target

    // Stops the tween for good. With `complete` it first jumps to its end value and completes.
    void Kill(bool complete = false);
    // Jumps to the end value and completes (killed afterwards when auto-kill is on).
    void Complete();
    void Pause();
    void Play();
    // Back to the start value, delay included, and playing.
    void Restart();

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    friend struct Access;
    std::uint32_t index_ = ~0u;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks. Tweens placed in a sequence are driven by it: their own update
// type, delay and settings still apply within the sequence, but they no longer run on their own.
// Build the sequence before its first update; it then plays as one tween (delay, loops, callbacks).
class Sequence : public Tween {
public:
    Sequence() = default;
    // After everything placed so far.
    Sequence& Append(Tween tween);
    // At the same time as the last appended (or joined, or inserted) item.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atSeconds, Callback fn);

private:
    friend struct Access;
};

namespace detail {
using Getter = InplaceFunction<math::Vector4(), 64>;
using Setter = InplaceFunction<void(const math::Vector4&), 64>;
Tween NewValueTween(int components, const math::Vector4& end, float duration, Getter get, Setter set);

template <class T>
struct Pack;
template <>
struct Pack<float> {
    static constexpr int n = 1;
    static math::Vector4 To(float v) { return {v, 0, 0, 0}; }
    static float From(const math::Vector4& v) { return v.x; }
};
template <>
struct Pack<math::Vector2> {
    static constexpr int n = 2;
    static math::Vector4 To(const math::Vector2& v) { return {v.x, v.y, 0, 0}; }
    static math::Vector2 From(const math::Vector4& v) { return {v.x, v.y}; }
};
template <>
struct Pack<math::Vector3> {
    static constexpr int n = 3;
    static math::Vector4 To(const math::Vector3& v) { return {v.x, v.y, v.z, 0}; }
    static math::Vector3 From(const math::Vector4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct Pack<math::Vector4> {
    static constexpr int n = 4;
    static math::Vector4 To(const math::Vector4& v) { return v; }
    static math::Vector4 From(const math::Vector4& v) { return v; }
};
template <>
struct Pack<math::Color> {
    static constexpr int n = 4;
    static math::Vector4 To(const math::Color& c) { return {c.r, c.g, c.b, c.a}; }
    static math::Color From(const math::Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};
} // namespace detail

// The tween engine: creation of generic tweens and sequences, kills, and the frame hooks.
class Tweens {
public:
    // Tweens a value read by `getter` (at the start, after the delay) to `end` over `duration`
    // seconds, handing every new value to `setter`. T is float, Vector2, Vector3, Vector4 or Color.
    // The callables are stored in the tween (no heap): keep their captures small.
    template <class T, class Get, class Set>
    static Tween To(Get&& getter, Set&& setter, const T& end, float duration) {
        using P = detail::Pack<T>;
        return detail::NewValueTween(
            P::n, P::To(end), duration,
            detail::Getter([g = std::forward<Get>(getter)]() mutable { return P::To(static_cast<T>(g())); }),
            detail::Setter(
                [s = std::forward<Set>(setter)](const math::Vector4& v) mutable { s(P::From(v)); }));
    }
    // A tween of a plain value from `from` to `to`, handed to `onValue` at every update.
    template <class T, class Fn>
    static Tween Virtual(const T& from, const T& to, float duration, Fn&& onValue) {
        using P = detail::Pack<T>;
        const math::Vector4 start = P::To(from);
        return detail::NewValueTween(P::n, P::To(to), duration, detail::Getter([start] { return start; }),
                                     detail::Setter([f = std::forward<Fn>(onValue)](
                                                        const math::Vector4& v) mutable { f(P::From(v)); }));
    }
    static Sequence CreateSequence();

    // Kill every tween with that target or id; returns how many. Tweens inside a sequence are taken
    // out of it (the rest of the sequence plays on). With `complete` they jump to their end first.
    static int Kill(const engine::Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(int id, bool complete = false);
    // Only the tweens that have both that target and that id (a source's volume fades, not its pitch).
    static int KillTargetWithId(const engine::Object* target, std::string_view id, bool complete = false);
    // A text where `complete` belongs would silently read as true.
    static int Kill(const engine::Object* target, const char* id, bool complete = false) = delete;
    static int KillAll(bool complete = false);
    static bool IsTweening(const engine::Object* target);
    static bool IsTweening(std::string_view id);
    // Active tweens (sequences count once, with what they hold) and the pool's size.
    static int ActiveCount();
    static int PooledCount();
    // Grows the pool to `count` tweens ahead of time, so the first frames of a level allocate nothing.
    static void Reserve(int count);

    // Adds the frame hooks (idempotent; also done by the first tween): Normal at the start of
    // PlayerLoop's UpdateRoutines, Late at LateTweens, Fixed in FixedUpdate after the game's pass and
    // before the task resumptions. Registers Reset with engine::Runtime::Reset.
    static void Install();
    static void Uninstall();
    static bool IsInstalled();
    // Drops every tween without a callback (tests, teardown, headless restarts).
    static void Reset();
    // One pass by hand over the tweens of `type`; the hooks call it with the frame's times.
    static void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

    static constexpr int kUpdateHookOrder = -100;
    static constexpr int kFixedHookOrder = 900;
};

} // namespace tween
