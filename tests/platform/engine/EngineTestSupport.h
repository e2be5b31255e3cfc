/*
 * Gives engine tests a clean runtime, one ordered log of what ran and a few comparison helpers.
 * Recorder components and journal hooks append text lines to the static Journal, so calls from
 * different objects land in a single list that a test compares with the order it expects.
 * EngineTest resets the runtime and clears the journal before a test, gathers error messages while
 * it runs, and unregisters its hooks afterwards. Runtime, loop hooks and journal are shared by the
 * whole process, so tests in one process must run one after another.
 */
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

// What happened, in order: "label:Callback" lines written by recorders and hooks.
class Journal {
public:
    // Being inline, this function has one static vector for every source file that includes the
    // header. The reference is to the live list, so copy it if more lines may be added while it is
    // in use.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> all;
        return all;
    }
    static void Add(std::string line) { lines().push_back(std::move(line)); }
    static void Clear() { lines().clear(); }
    // Lines that start with `prefix`, in order.
    static std::vector<std::string> With(const std::string& prefix) {
        // rfind with position 0 can match only at the start, which makes it a starts-with test:
        // "b:" picks "b:Update" but not "hook:b:". An empty prefix picks every line.
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Compares whole lines, so "b:Start" does not count "bb:Start".
    static int Count(const std::string& line) {
        return static_cast<int>(std::count(lines().begin(), lines().end(), line));
    }
    // Position of the first occurrence, -1 when absent.
    static int IndexOf(const std::string& line) {
        auto it = std::find(lines().begin(), lines().end(), line);
        return it == lines().end() ? -1 : static_cast<int>(it - lines().begin());
    }
};

// A behaviour that writes every callback it receives to the journal as "<label>:<Callback>".
// `act` maps a callback name to something to do inside it (destroy another object, throw...).
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string label = "R") : label_(std::move(label)) {}

    // Empty by default, which leaves the recorder passive. An exception thrown in it leaves
    // through the callback into the engine.
    std::function<void(const std::string& callback)> act;
    const std::string& label() const { return label_; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // The line is written before `act` runs, so a callback that throws or destroys something is
    // still on record.
    void Note(const std::string& callback) {
        Journal::Add(label_ + ":" + callback);
        if (act) act(callback);
    }
    std::string label_;
};

// The tolerance holds for each axis, not for the distance: being off by 0.00009 on all three axes
// passes, though the points are about 0.00016 apart.
inline ::testing::AssertionResult Near(const math::Vector3& actual, const math::Vector3& expected,
                                       float tolerance = 1e-4f) {
    const float d = std::max({std::fabs(actual.x - expected.x), std::fabs(actual.y - expected.y),
                              std::fabs(actual.z - expected.z)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const math::Quaternion& actual,
                                               const math::Quaternion& expected,
                                               float toleranceDegrees = 0.01f) {
    const float angle = math::Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Starts every test from a clean runtime, captures the engine log, and removes the loop hooks the
// test added (hooks outlive Runtime::Reset by design).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the sink is added keeps errors from clearing up earlier state out of
        // this test's errors_.
        engine::Runtime::Reset();
        Journal::Clear();
        sink_ = engine::Debug::AddSink([this](engine::Debug::Level level, std::string_view message) {
            if (level == engine::Debug::Level::Error) errors_.emplace_back(message);
        });
    }
    void TearDown() override {
        // The sink is still in place here, so errors logged while objects are torn down are
        // captured too.
        engine::Runtime::Reset();
        for (auto id : hooks_)
            engine::PlayerLoop::RemoveHook(id);
        // The sink captured `this`; left registered, it would write into a destroyed fixture at
        // the next error.
        engine::Debug::RemoveSink(sink_);
        engine::Time::SetTimeScale(1.0f);
    }

    // Shorter than the 0.02 s fixed step, so a single default frame on a fresh clock runs no fixed
    // step. Tests that need one pass 0.02f.
    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frame(float seconds = kFrame) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, float seconds = kFrame) { engine::PlayerLoop::RunFrames(count, seconds); }

    // Keeps the id for TearDown. A hook added straight through PlayerLoop::AddHook is not tracked,
    // and the test must remove it itself.
    void Hook(engine::PlayerLoop::Phase phase, std::function<void()> fn, int order = 0) {
        hooks_.push_back(engine::PlayerLoop::AddHook(phase, std::move(fn), order));
    }
    // A hook that journals "hook:<name>".
    void JournalHook(engine::PlayerLoop::Phase phase, const std::string& name) {
        // The name is captured by value because the hook runs after this call's argument may be
        // gone.
        Hook(phase, [name] { Journal::Add("hook:" + name); });
    }

    static engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
    }

    // Messages of level Error only, in the order logged, copied because a string_view does not own
    // its text.
    std::vector<std::string> errors_;

private:
    engine::Debug::SinkId sink_ = 0;
    std::vector<engine::PlayerLoop::HookId> hooks_;
};

} // namespace enginetest
