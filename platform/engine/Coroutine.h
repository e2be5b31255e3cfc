#pragma once

#include "platform/engine/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Coroutine;

// What a routine step waits for before the routine runs on.
struct WaitForSeconds {
    float seconds; // scaled time: stretches in slow motion, stands still at time scale 0
};
struct WaitForSecondsRealtime {
    float seconds; // unscaled time
};
struct WaitUntil {
    std::function<bool()> predicate; // checked once per frame, after the Update phase
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// The value of a routine's latest step. `None` is the plain "wait a frame" (null).
struct YieldValue {
    enum class Kind { None, Seconds, SecondsRealtime, Until, While, Nested, Routine };
    Kind kind = Kind::None;
    double wakeAt = 0.0; // Seconds / SecondsRealtime: the clock value to wake at
    std::function<bool()> predicate;
    // Routine: the started routine being waited for. A Ref, because the runner lets a finished
    // routine go while others may still be waiting on it.
    Ref<Coroutine> routine;

    bool isNull() const { return kind == Kind::None; }
};

// A frame-stepped routine body, written as a C++ coroutine that co_yields what it waits for:
//
//     engine::IEnumerator Blink(Renderer* r) {
//         for (;;) { r->SetVisible(!r->visible()); co_yield engine::WaitForSeconds{0.5f}; }
//     }
//
// Accepted yields: nullptr (next frame), WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
// WaitWhile, another IEnumerator (runs nested; this one continues when it ends) and a Coroutine*
// started elsewhere (continues when that one ends). Nothing runs until the routine is started.
class IEnumerator {
public:
    struct promise_type {
        YieldValue current;
        std::exception_ptr error;
        // Set by a nested-routine yield, taken over by the runner right after the step.
        std::coroutine_handle<promise_type> pendingNested;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (pendingNested) pendingNested.destroy();
        }

        IEnumerator get_return_object() {
            return IEnumerator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept;
        std::suspend_always yield_value(WaitForSeconds w);
        std::suspend_always yield_value(WaitForSecondsRealtime w);
        std::suspend_always yield_value(WaitUntil w);
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(IEnumerator&& nested);
        std::suspend_always yield_value(Coroutine* routine) noexcept;
    };

    IEnumerator() = default;
    IEnumerator(IEnumerator&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    IEnumerator& operator=(IEnumerator&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~IEnumerator() { Destroy(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the body to its next yield; false once it has finished. Rethrows what the body threw.
    bool MoveNext();
    // The value of the latest step (null before the first step and after the end).
    const YieldValue& Current() const;

private:
    friend class Coroutine;
    explicit IEnumerator(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    std::coroutine_handle<promise_type> handle_;
};

// A started routine. The runner owns it; hold it as Ref<Coroutine>, which reads null once the
// routine has ended or been stopped and the runner has let it go (at its next pass).
class Coroutine final : public Object {
public:
    // The current value of the routine that was started (not of a nested one it waits for).
    const YieldValue& current() const;
    bool isRunning() const { return !finished_; }
    Behaviour* host() const { return host_; }

    // Starts `routine` on `host` (null: a routine without host, stopped only by Stop()). The body
    // runs at once up to its first yield. Returns null for an empty routine.
    static Coroutine* Start(Behaviour* host, IEnumerator routine);
    static void Stop(Coroutine* routine);
    static void StopAll(Behaviour* host);
    // Advances every running routine whose wait is over; the loop calls it once per frame in the
    // UpdateRoutines phase. A routine steps at most once per frame, so one started during this
    // frame's Update that yields null resumes next frame; one waiting on another routine resumes
    // in the pass where that routine ends.
    static void RunAll();
    static int runningCount();

protected:
    void ReleaseNow() override;

private:
    Coroutine() = default;
    // Steps the innermost routine, descending into nested ones and climbing out of finished ones.
    void Step();
    bool WaitOver() const;
    void Finish();

    // Steps the routine if its wait is over and it has not stepped this frame; true if it ended.
    bool Advance();

    std::vector<IEnumerator> stack_; // [0] is the started routine, back() the innermost one
    Behaviour* host_ = nullptr;
    std::int64_t steppedFrame_ = -1; // Time::frameCount() of the latest step
    bool finished_ = false;
    bool running_ = false;
};

} // namespace engine
