#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

namespace tweentest {

// The real frame loop from a clean runtime with the tween hooks installed; every tween a test leaves
// is dropped at tear-down.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        tween::Tweens::Install();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
    }
    static void Frame(float seconds = 0.1f) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, float seconds = 0.1f) { engine::PlayerLoop::RunFrames(count, seconds); }
    static engine::GameObject* Make(const char* name = "Target") { return engine::GameObject::Create(name); }
};

// A linear float tween of *value: the value at any frame is easy to work out by hand.
inline tween::Tween Linear(float* value, float to, float duration) {
    return tween::Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, to,
                                    duration)
        .SetEase(tween::Ease::Linear);
}

} // namespace tweentest
