/*
 * Runs C++ coroutines as frame routines. A co_yield records in the promise what to wait for; each
 * Coroutine keeps a stack of IEnumerators, the innermost at the back, and Step() resumes that one.
 * Start() takes the first step at once, and later steps come from RunAll(), hooked into the player
 * loop. Ending has two stages: Finish() only marks the routine and leaves its host, and the object
 * is deleted later by RunAll() or ReleaseNow().
 */
#include "platform/engine/Coroutine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
// Returned by reference where there is no live routine, so callers need no null check.
const YieldValue kNull{};

struct Runner {
    std::vector<Coroutine*> running; // in start order; owned, deleted when released
    bool hooked = false;
};
Runner& R() {
    static Runner runner;
    return runner;
}

// The first Start() registers the frame hook and the reset listener; hooked keeps later ones from
// registering them twice.
void EnsureHooked() {
    Runner& r = R();
    if (r.hooked) return;
    r.hooked = true;
    PlayerLoop::AddHook(PlayerLoop::Phase::UpdateRoutines, [] { Coroutine::RunAll(); });
    Runtime::AddResetListener([] {
        auto& list = R().running;
        while (!list.empty()) {
            Coroutine* c = list.back();
            // Popped before it is destroyed, so ReleaseNow() no longer finds it in the list and
            // the loop is sure to shrink it.
            list.pop_back();
            Object::DestroyImmediate(c);
        }
    });
}
} // namespace

// ---- IEnumerator ----

std::suspend_always IEnumerator::promise_type::yield_value(std::nullptr_t) noexcept {
    current = YieldValue{};
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(WaitForSeconds w) {
    // Stored as an absolute time: yielding 0.5 seconds at 12.0 wakes in the first pass at or after
    // 12.5.
    current = YieldValue{YieldValue::Kind::Seconds, Time::timeAsDouble() + w.seconds, {}, nullptr};
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(WaitForSecondsRealtime w) {
    current =
        YieldValue{YieldValue::Kind::SecondsRealtime, Time::realtimeAsDouble() + w.seconds, {}, nullptr};
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(WaitUntil w) {
    current = YieldValue{YieldValue::Kind::Until, 0.0, std::move(w.predicate), nullptr};
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(WaitWhile w) {
    current = YieldValue{YieldValue::Kind::While, 0.0, std::move(w.predicate), nullptr};
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(IEnumerator&& nested) {
    current = YieldValue{YieldValue::Kind::Nested, 0.0, {}, nullptr};
    // A nested routine that Step() never collected is still owned here and would leak if
    // overwritten.
    if (pendingNested) pendingNested.destroy();
    // Takes the handle out of nested, whose destructor would otherwise destroy the frame; Step()
    // picks it up from here.
    pendingNested = std::exchange(nested.handle_, nullptr);
    return {};
}
std::suspend_always IEnumerator::promise_type::yield_value(Coroutine* routine) noexcept {
    // Held as a Ref, so a routine deleted in the meantime reads null, which WaitOver() takes as
    // ended.
    current = YieldValue{YieldValue::Kind::Routine, 0.0, {}, Ref<Coroutine>(routine)};
    return {};
}

bool IEnumerator::MoveNext() {
    if (done()) return false;
    handle_.resume();
    if (handle_.promise().error) {
        // Cleared before rethrowing, so the same error is not thrown twice.
        auto error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    if (handle_.done()) {
        // Drops the last wait, so an ended routine does not seem to be waiting still.
        handle_.promise().current = YieldValue{};
        return false;
    }
    return true;
}

const YieldValue& IEnumerator::Current() const { return handle_ ? handle_.promise().current : kNull; }

// ---- Coroutine ----

const YieldValue& Coroutine::current() const {
    // Reports the outermost routine's value, whereas WaitOver() looks at the innermost.
    if (finished_ || stack_.empty()) return kNull;
    return stack_.front().Current();
}

Coroutine* Coroutine::Start(Behaviour* host, IEnumerator routine) {
    if (!routine) return nullptr;
    EnsureHooked();
    auto* c = new Coroutine();
    c->SetName("Coroutine");
    c->host_ = host;
    if (host) ++host->liveRoutines_;
    c->stack_.reserve(4);
    c->stack_.push_back(std::move(routine));
    // Listed before the first step, so a StopAll() from inside the routine already finds it.
    R().running.push_back(c);
    // The routine may end in this call. The pointer returned is then to a finished object, which
    // stays allocated until the runner releases it.
    c->Step();
    return c;
}

void Coroutine::Stop(Coroutine* routine) {
    if (routine && !routine->finished_) routine->Finish();
}

void Coroutine::StopAll(Behaviour* host) {
    if (!host || host->liveRoutines_ == 0) return;
    // Finish() does not touch the list, so the loop stays valid.
    for (Coroutine* c : R().running) {
        if (c->host_ == host && !c->finished_) c->Finish();
    }
}

int Coroutine::runningCount() {
    int n = 0;
    for (const Coroutine* c : R().running)
        n += c->finished_ ? 0 : 1;
    return n;
}

void Coroutine::Finish() {
    finished_ = true;
    if (host_) --host_->liveRoutines_;
    // The behaviour may be gone before this object is released, so no pointer to it is kept.
    host_ = nullptr;
    // The frames are destroyed when the runner releases this object, never while one of them is
    // executing (a routine may stop itself).
}

bool Coroutine::WaitOver() const {
    const YieldValue& v = stack_.back().Current();
    switch (v.kind) {
    case YieldValue::Kind::None:
    // True at once, yet the routine still resumes only in a later frame, because Advance() refuses
    // a second step in the same one.
    case YieldValue::Kind::Nested:
        return true;
    case YieldValue::Kind::Seconds:
        return Time::timeAsDouble() >= v.wakeAt;
    case YieldValue::Kind::SecondsRealtime:
        return Time::realtimeAsDouble() >= v.wakeAt;
    case YieldValue::Kind::Until:
        // An empty predicate counts as satisfied, so the routine cannot hang on it.
        return !v.predicate || v.predicate();
    case YieldValue::Kind::While:
        return !v.predicate || !v.predicate();
    case YieldValue::Kind::Routine:
        return !v.routine || v.routine->finished_;
    }
    return true;
}

void Coroutine::Step() {
    running_ = true;
    steppedFrame_ = Time::frameCount();
    try {
        // If A yields B, B is pushed and runs to its first yield, where the loop stops. When B
        // ends it is popped and A resumes, all within one step.
        while (!finished_ && !stack_.empty()) {
            IEnumerator& top = stack_.back();
            const bool more = top.MoveNext();
            // The routine stopped itself while running; its stack is left for the release.
            if (finished_) break;
            if (!more) {
                stack_.pop_back();
                if (stack_.empty()) break;
                continue; // the outer routine goes on in the same frame
            }
            auto& promise = top.handle_.promise();
            if (promise.pendingNested) {
                stack_.push_back(IEnumerator(std::exchange(promise.pendingNested, nullptr)));
                continue; // a nested routine runs at once up to its first yield
            }
            break;
        }
    } catch (...) {
        Debug::LogException(std::current_exception());
        // An exception ends the whole stack: outer routines do not get to catch what a nested one
        // threw.
        stack_.clear();
    }
    running_ = false;
    if (!finished_ && stack_.empty()) Finish();
}

bool Coroutine::Advance() {
    // The frame check keeps a routine started earlier in this frame from being stepped again by
    // RunAll().
    if (finished_ || stack_.empty() || steppedFrame_ == Time::frameCount()) return false;
    if (!WaitOver()) return false;
    Step();
    return finished_;
}

void Coroutine::RunAll() {
    auto& list = R().running;
    // Routines started during this pass wait for the next one.
    const std::size_t count = list.size();
    bool ended = false;
    // Indexed because a step may start routines, and the growing list may reallocate.
    for (std::size_t i = 0; i < count; ++i)
        ended |= list[i]->Advance();
    // Routines waiting on one that ended in this pass (earlier in the list than it) go on now,
    // in the same frame, as do routines waiting on those.
    while (ended) {
        // With [A, B] and A waiting on B, A is passed over first and goes on here once B has
        // ended. The loop terminates because a repeat needs another ending and a routine steps at
        // most once per frame.
        ended = false;
        for (std::size_t i = 0; i < count; ++i) {
            Coroutine* c = list[i];
            if (!c->finished_ && c->stack_.back().Current().kind == YieldValue::Kind::Routine)
                ended |= c->Advance();
        }
    }
    // Let go of the routines that ended: their Refs read null from here on.
    std::size_t kept = 0;
    // Covers the full list, not just count, so routines started during this pass are kept.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Coroutine* c = list[i];
        // running_ spares a routine whose frame is still executing.
        if (c->finished_ && !c->running_) {
            delete c;
        } else {
            list[kept++] = c;
        }
    }
    list.resize(kept);
}

void Coroutine::ReleaseNow() {
    auto& list = R().running;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    // Gives the host its count back before the object goes.
    if (!finished_) Finish();
    delete this;
}

} // namespace engine

namespace engine {

// A disabled behaviour can still host a routine as long as its GameObject is active. An empty
// routine also returns null.
Coroutine* Behaviour::StartCoroutine(IEnumerator routine) {
    // A behaviour that is not active cannot host routines.
    if (!isActiveAndEnabled() && !(gameObject() && gameObject()->activeInHierarchy())) return nullptr;
    return Coroutine::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine* routine) {
    // Only the host can stop a routine through here; a finished one has no host and is ignored.
    if (routine && routine->host() == this) Coroutine::Stop(routine);
}

void Behaviour::StopAllCoroutines() { Coroutine::StopAll(this); }

} // namespace engine
