/*
 * Tests the animator's state machine by stepping frames of fixed length and reading what the clips
 * write. Most states hold the object's x position at a value of their own, so x alone tells which
 * state is playing or how far a fade has gone. Parameters are set between frames and take effect
 * when the next frame evaluates the transitions. Later tests cover child objects, registered
 * properties, restarting on activation and animators whose output is skipped while nothing is
 * drawn.
 */
#include "platform/engine/Animator.h"

#include "tests/platform/engine/EngineTestSupport.h"

#include <memory>

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using enginetest::EngineTest;
using Mode = AnimatorController::Condition::Mode;
using Type = AnimatorController::Parameter::Type;

// An eighth has an exact binary form, so sums of frames meet limits such as 0.5 or 1.0 without
// rounding, and a transition falls on a predictable frame.
constexpr float kEighth = 0.125f;

// A state whose clip holds localPosition.x at `x` (or ramps from x to x + ramp over its length).
AnimatorController::State HoldX(const char* name, float x, float length = 1.0f, bool loop = false,
                                float ramp = 0.0f) {
    AnimatorController::State s;
    s.name = name;
    s.clip.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    // The empty path means the animator's own object; a child is bound by its name, as "Needle" is
    // further down.
    s.clip.bindings.push_back(
        {"", "localPosition.x", math::AnimationCurve::Linear(0.0f, x, length, x + ramp)});
    return s;
}

AnimatorController::Transition
To(const char* destination, std::vector<AnimatorController::Condition> conditions, float duration = 0.0f) {
    // With a duration of 0 the change is a cut: the new state's value shows in the same frame.
    AnimatorController::Transition t;
    t.destination = destination;
    t.duration = duration;
    t.conditions = std::move(conditions);
    return t;
}

class AnimatorTest : public EngineTest {
protected:
    Animator* Make(std::shared_ptr<AnimatorController> controller) {
        // Qualified because the Make of this class hides the one inherited from EngineTest.
        auto* go = EngineTest::Make("Pointer");
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }
    static float X(const Animator* a) { return a->transform()->localPosition().x; }
};

TEST_F(AnimatorTest, DefaultStatePlaysItsClip) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {HoldX("Idle", 0.0f, 1.0f, false, 10.0f), HoldX("Other", 99.0f)};
    Animator* a = Make(c);
    // Half a second into a ramp from 0 to 10 gives 5.
    Frames(4, kEighth);
    EXPECT_NEAR(X(a), 5.0f, 1e-4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // Twelve frames in all are 1.5 s, half a second past the end of the clip.
    Frames(8, kEighth);
    EXPECT_NEAR(X(a), 10.0f, 1e-4f) << "a clip that does not loop holds its last value";
}

// Both states leave on the same trigger. If the first transition did not use it up, Up would go
// straight back to Rest.
TEST_F(AnimatorTest, TriggerCrossFadesAndIsUsedUp) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Bounce", Type::Trigger, 0.0f}};
    c->states = {HoldX("Rest", 0.0f), HoldX("Up", 10.0f)};
    c->states[0].transitions.push_back(To("Up", {{"Bounce", Mode::If, 0.0f}}, 0.5f));
    c->states[1].transitions.push_back(To("Rest", {{"Bounce", Mode::If, 0.0f}}));
    Animator* a = Make(c);
    Frame(kEighth);
    EXPECT_FLOAT_EQ(X(a), 0.0f);
    a->SetTrigger("Bounce");
    Frame(kEighth); // the transition starts: weight 0
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Up"));
    EXPECT_FALSE(a->GetBool("Bounce")) << "the transition used the trigger";
    // 0.25 s of a fade of 0.5 s is a weight of one half, between 0 and 10.
    Frames(2, kEighth);
    EXPECT_NEAR(X(a), 5.0f, 1e-4f) << "halfway through the fade";
    Frames(2, kEighth);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Up"));
    Frames(4, kEighth);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Up")) << "no trigger left to go back";

    // Set and cleared with no frame in between, so the animator must not act on it.
    a->SetTrigger("Bounce");
    a->ResetTrigger("Bounce");
    Frame(kEighth);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Up")) << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"On", Type::Bool, 0.0f}, {"Speed", Type::Float, 0.0f}};
    c->states = {HoldX("Off", 0.0f), HoldX("On", 1.0f), HoldX("Fast", 2.0f)};
    c->states[0].transitions.push_back(To("On", {{"On", Mode::If, 0.0f}}));
    c->states[1].transitions.push_back(To("Off", {{"On", Mode::IfNot, 0.0f}}));
    c->states[1].transitions.push_back(To("Fast", {{"Speed", Mode::Greater, 5.0f}}));
    Animator* a = Make(c);
    struct Step {
        bool on;
        float speed;
        float x;
    };
    // The steps run on one animator and build on each other. Speed 9 does nothing at first because
    // Off has no transition that looks at it. Speed 5 does not leave On, since Greater excludes
    // the limit itself, and 5.5 does.
    const Step steps[] = {{false, 9.0f, 0.0f}, {true, 0.0f, 1.0f}, {true, 5.0f, 1.0f}, {true, 5.5f, 2.0f}};
    for (const Step& s : steps) {
        a->SetBool("On", s.on);
        a->SetFloat("Speed", s.speed);
        Frame(kEighth);
        EXPECT_FLOAT_EQ(X(a), s.x) << s.on << " " << s.speed;
    }
    EXPECT_TRUE(a->GetBool("On"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 5.5f);
    // A parameter that does not exist reads as 0.
    EXPECT_FLOAT_EQ(a->GetFloat("Missing"), 0.0f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClip) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {HoldX("Intro", 0.0f, 0.5f), HoldX("Loop", 7.0f, 1.0f, true)};
    auto t = To("Loop", {});
    t.hasExitTime = true;
    // The exit time counts in clip lengths, so 1 means the end of the half-second clip. Three
    // frames reach 0.75 of it and the fourth reaches 1. There is no condition, so the time alone
    // triggers the change.
    t.exitTime = 1.0f;
    c->states[0].transitions.push_back(t);
    Animator* a = Make(c);
    Frames(3, kEighth);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
    Frame(kEighth);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_FLOAT_EQ(X(a), 7.0f);
}

TEST_F(AnimatorTest, ALoopingStateExitsAtItsExitTimeInAnyLoop) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Done", Type::Bool, 0.0f}};
    c->states = {HoldX("Spin", 0.0f, 1.0f, true), HoldX("Stop", 3.0f)};
    // The condition and the exit time must both hold. Done is set at 0.75 of a loop, between two
    // exit points, which shows that neither is enough alone.
    auto t = To("Stop", {{"Done", Mode::If, 0.0f}});
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    c->states[0].transitions.push_back(t);
    Animator* a = Make(c);
    Frames(6, kEighth); // 0.75 of the first loop: past the exit time, but not allowed yet
    a->SetBool("Done", true);
    Frames(5, kEighth); // to 1.375: the second loop has not reached 0.5 yet
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    Frame(kEighth); // 1.5
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stop")) << "leaves at 0.5 of the second loop";
    EXPECT_FLOAT_EQ(X(a), 3.0f);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndPlayJumps) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Mul", Type::Float, 1.0f}};
    c->states = {HoldX("Ramp", 0.0f, 1.0f, false, 8.0f)};
    // The state's rate is read from the parameter while it plays, and it multiplies with the
    // animator's own speed.
    c->states[0].speedParameter = "Mul";
    Animator* a = Make(c);
    a->speed = 2.0f;
    Frames(2, kEighth);
    // Two frames at 2 * 1 cover 0.5 of the clip, so x is 4. The next two run at 2 * 0.5 and add
    // 0.25, which gives 0.75 * 8 = 6.
    EXPECT_NEAR(X(a), 4.0f, 1e-4f);
    a->SetFloat("Mul", 0.5f);
    Frames(2, kEighth);
    EXPECT_NEAR(X(a), 6.0f, 1e-4f);
    // The last argument is the starting point in the clip. One frame at normal speed then gives
    // 0.125 * 8 = 1.
    a->Play("Ramp", 0, 0.0f);
    a->speed = 1.0f;
    a->SetFloat("Mul", 1.0f);
    Frame(kEighth);
    EXPECT_NEAR(X(a), 1.0f, 1e-4f) << "played again from its start";
    a->Play(Animator::StringToHash("Nope"), 0, 0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Ramp")) << "unknown states are ignored";
}

TEST_F(AnimatorTest, AnimatesChildrenEulerAnglesAndRegisteredProperties) {
    // Static, so the lambdas can use it without a capture and it still exists if the registered
    // accessors outlive the test.
    static float written = 0.0f;
    Animator::RegisterProperty(
        "Test.value", [](engine::GameObject&) { return written; },
        [](engine::GameObject&, float v) { written = v; });
    auto c = std::make_shared<AnimatorController>();
    AnimatorController::State s;
    s.name = "Spin";
    s.clip.length = 1.0f;
    // Two curves drive single angles of one rotation and must be joined: halfway through, y is 40
    // and x is 10, while z has no curve and stays 0. The binding to "Missing" finds no child and
    // must not disturb the others.
    s.clip.bindings = {{"Needle", "localEulerAngles.y", math::AnimationCurve::Linear(0, 0, 1, 80)},
                       {"Needle", "localEulerAngles.x", math::AnimationCurve::Constant(0, 1, 10)},
                       {"", "Test.value", math::AnimationCurve::Linear(0, 0, 1, 1)},
                       {"Missing", "localScale.x", math::AnimationCurve::Constant(0, 1, 3)}};
    c->states = {s};
    auto* go = EngineTest::Make("Gauge");
    auto* needle = EngineTest::Make("Needle", go->transform());
    auto* a = go->AddComponent<Animator>();
    a->SetController(c);
    Frames(4, kEighth);
    EXPECT_TRUE(
        enginetest::SameRotation(needle->transform()->localRotation(), math::Quaternion::Euler(10, 40, 0)));
    EXPECT_NEAR(written, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, EnablingStartsOverFromTheDefaultState) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Go", Type::Trigger, 0.0f}};
    c->states = {HoldX("A", 1.0f), HoldX("B", 2.0f)};
    // Names the second state, to show that the default need not be the first in the list, as it is
    // in the other tests.
    c->defaultState = "B";
    c->anyStateTransitions.push_back(To("A", {{"Go", Mode::If, 0.0f}}));
    Animator* a = Make(c);
    Frame(kEighth);
    EXPECT_FLOAT_EQ(X(a), 2.0f);
    a->SetTrigger("Go");
    Frame(kEighth);
    EXPECT_FLOAT_EQ(X(a), 1.0f) << "from any state";
    a->gameObject()->SetActive(false);
    // The animator was in A, so a state kept across the switch would leave x at 1. Starting over
    // gives B and 2.
    a->gameObject()->SetActive(true);
    Frame(kEighth);
    EXPECT_FLOAT_EQ(X(a), 2.0f);
}

// An effect-only animator writes nothing while the frames are not drawn, but its state clock and
// transitions run as always; the first drawn frame poses it where it would have been. A plain
// animator is never skipped (game code may read what it writes).
TEST_F(AnimatorTest, EffectOnlyAnimatorsKeepTheirClockButWriteNothingUndrawn) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {HoldX("Ramp", 0.0f, 1.0f, false, 10.0f), HoldX("Done", 50.0f)};
    c->states[0].transitions.push_back(To("Done", {}));
    c->states[0].transitions[0].hasExitTime = true;
    c->states[0].transitions[0].exitTime = 1.0f;
    // Both animators share one controller, yet each runs its own clock, so the plain one serves as
    // the reference for where the other would be.
    Animator* effect = Make(c);
    effect->effectOnly = true;
    Animator* plain = Make(c);
    Frames(2, kEighth);
    ASSERT_NEAR(X(effect), 2.5f, 1e-4f);
    engine::PlayerLoop::SetDrawing(false);
    // The clock moves from 0.25 to 0.5 of the ramp. The plain animator shows it as 5, while the
    // other keeps the 2.5 written in its last drawn frame.
    Frames(2, kEighth);
    EXPECT_NEAR(X(effect), 2.5f, 1e-4f) << "not written";
    EXPECT_NEAR(X(plain), 5.0f, 1e-4f) << "not effect-only: written";
    EXPECT_NEAR(effect->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // Nine frames make 1.125 s, past the exit time of 1, so the change of state happens entirely
    // undrawn.
    Frames(5, kEighth);
    EXPECT_TRUE(effect->GetCurrentAnimatorStateInfo(0).IsName("Done")) << "transitions still fire";
    EXPECT_NEAR(X(effect), 2.5f, 1e-4f);
    engine::PlayerLoop::SetDrawing(true);
    Frame(kEighth);
    // The first drawn frame goes straight to the value of Done and does not replay the part of the
    // ramp that was skipped.
    EXPECT_FLOAT_EQ(X(effect), 50.0f);
    EXPECT_FLOAT_EQ(X(plain), 50.0f);
}

} // namespace
