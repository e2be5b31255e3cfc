#include "game/core/CoroutineSystem.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "tests/game/core/GameCoreFixture.h"

#include <gtest/gtest.h>

using Game::SystemBase;
using Game::GameSystem::CoroutineSystem;

namespace {

// Counts its steps; waits `seconds` first, then a plain frame each step (current value null).
engine::IEnumerator WaitThenEveryFrame(int& steps, float seconds) {
    ++steps;
    co_yield engine::WaitForSeconds{seconds};
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

// Waits in long non-null steps forever.
engine::IEnumerator AlwaysWaiting(int& steps) {
    for (;;) {
        ++steps;
        co_yield engine::WaitForSeconds{10.0f};
    }
}

class CoroutineSystemTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        routines = SystemBase::Create<CoroutineSystem>();
        target = engine::GameObject::Create("BurstItem", launch);
        other = engine::GameObject::Create("OtherItem", launch);
    }

    CoroutineSystem* routines = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* other = nullptr;
};

TEST_F(CoroutineSystemTest, TheRunnerLivesOnCoroutineRootWhileTheSystemIsEnabled) {
    engine::GameObject* root = routines->CoroutineRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "CoroutineRoot");
    EXPECT_NE(root->GetComponent<CoroutineSystem::CoroutineHelper>(), nullptr);

    int steps = 0;
    engine::Ref<engine::Coroutine> running = routines->StartCoroutine(AlwaysWaiting(steps));
    EXPECT_EQ(steps, 1); // ran up to its first yield at once
    engine::Ref<engine::GameObject> rootRef = root;
    routines->RemoveSelf();
    EXPECT_FALSE(running->isRunning()); // ended with the root, not at the end of the frame
    EXPECT_EQ(routines->CoroutineRoot(), nullptr);
    RunFrame();
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(steps, 1);
}

TEST_F(CoroutineSystemTest, StartAnswersNullForAnEmptyRoutineAndAfterTheSystemIsDisabled) {
    EXPECT_EQ(routines->StartCoroutine(engine::IEnumerator{}), nullptr);
    routines->RemoveSelf(); // the object lives until the next update pass
    int steps = 0;
    EXPECT_EQ(routines->StartCoroutine(AlwaysWaiting(steps)), nullptr);
    EXPECT_EQ(steps, 0);
    routines->StopCoroutine(nullptr); // ignored
}

TEST_F(CoroutineSystemTest, ASecondBindForATargetLeavesTheFirstInPlace) {
    int a = 0, b = 0;
    engine::Coroutine* first = routines->StartCoroutine(AlwaysWaiting(a));
    engine::Coroutine* second = routines->StartCoroutine(AlwaysWaiting(b));
    routines->BindTarget(first, target);
    routines->BindTarget(second, target);
    EXPECT_EQ(routines->BoundRoutine(target), first);
    EXPECT_EQ(routines->BindingCount(), 1);
    routines->BindTarget(nullptr, other);  // ignored
    routines->BindTarget(second, nullptr); // ignored
    EXPECT_EQ(routines->BindingCount(), 1);
}

TEST_F(CoroutineSystemTest, KillStopsTheBoundRoutineOnceAndLeavesOthersRunning) {
    int a = 0, b = 0;
    engine::Ref<engine::Coroutine> bound = routines->StartCoroutine(AlwaysWaiting(a));
    engine::Ref<engine::Coroutine> free = routines->StartCoroutine(AlwaysWaiting(b));
    routines->BindTarget(bound.get(), target);
    routines->Kill(target);
    EXPECT_FALSE(bound->isRunning());
    EXPECT_EQ(routines->BoundRoutine(target), nullptr);
    routines->Kill(target); // nothing bound any more: nothing happens
    routines->Kill(other);  // never bound
    EXPECT_TRUE(free->isRunning());
}

TEST_F(CoroutineSystemTest, ABindingLastsWhileTheLatestStepIsNonNullAndIsDroppedAtTheNextUpdateAfterANull) {
    int steps = 0;
    engine::Ref<engine::Coroutine> routine = routines->StartCoroutine(WaitThenEveryFrame(steps, 0.05f));
    routines->BindTarget(routine.get(), target);
    // Waiting for seconds: the current value is not null, the binding stays frame after frame.
    RunFrame();
    RunFrame();
    EXPECT_EQ(routines->BoundRoutine(target), routine.get());
    // The wait ends in some frame's routine phase; from then on the routine yields null each frame.
    int frames = 0;
    while (steps < 2 && frames++ < 30)
        RunFrame();
    ASSERT_EQ(steps, 2);
    EXPECT_TRUE(routine->current().isNull());
    EXPECT_EQ(routines->BoundRoutine(target), routine.get()); // the system's update ran before that step
    RunFrame();
    EXPECT_EQ(routines->BoundRoutine(target), nullptr);
    EXPECT_EQ(routines->BindingCount(), 0);
    // The routine itself runs on.
    EXPECT_TRUE(routine->isRunning());
    const int before = steps;
    RunFrame();
    EXPECT_EQ(steps, before + 1);
    // With the binding gone, the target may bind again.
    routines->BindTarget(routine.get(), target);
    EXPECT_EQ(routines->BoundRoutine(target), routine.get());
}

TEST_F(CoroutineSystemTest, ABindingOfARoutineThatStoppedIsDroppedAtTheNextUpdate) {
    int steps = 0;
    engine::Coroutine* routine = routines->StartCoroutine(AlwaysWaiting(steps));
    routines->BindTarget(routine, target);
    routines->StopCoroutine(routine);
    RunFrame();
    EXPECT_EQ(routines->BindingCount(), 0);
}

TEST_F(CoroutineSystemTest, ABindingOfATargetDestroyedMeanwhileGoesWhenItsRoutineYieldsNull) {
    int steps = 0;
    engine::Ref<engine::Coroutine> routine = routines->StartCoroutine(WaitThenEveryFrame(steps, 0.05f));
    routines->BindTarget(routine.get(), target);
    engine::Object::Destroy(target);
    RunFrame();
    EXPECT_EQ(routines->BindingCount(), 1);     // its routine still waits
    routines->BindTarget(routine.get(), other); // another live target binds on its own
    EXPECT_EQ(routines->BindingCount(), 2);
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_EQ(routines->BindingCount(), 0);
}

} // namespace
