/*
 * Checks sequences, which place tweens, gaps and callbacks on one timeline and play them as a
 * single tween. The tests build a sequence, step frames of 0.1 s unless another length is given,
 * and compare the animated values with the place each child should have reached. They also cover
 * what happens at loop ends, on kills by target or id, when content comes too late, and when one
 * sequence sits inside another.
 */
#include "TweenTestSupport.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Shortcuts.h"

#include <string>
#include <vector>

namespace tweentest {
namespace {

using tween::Ease;
using tween::LoopType;
using tween::Sequence;
using tween::Tween;
using tween::Tweens;

using Sequences = TweenTest;

TEST_F(Sequences, AppendJoinInsertAndIntervalsPlaceItemsOnOneTimeline) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    Sequence s = Tweens::CreateSequence();
    // Append and AppendInterval start at the current end of the whole sequence, not at the end of
    // the last appended child: the joined b reaches 1.0, so the gap runs from 1.0 to 1.5. Insert
    // takes an absolute time, and the child's own delay is added to it: 0.2 + 0.1 = 0.3.
    s.Append(Linear(&a, 1.0f, 0.5f))                          // 0.0 … 0.5
        .Join(Linear(&b, 1.0f, 1.0f))                         // 0.0 … 1.0
        .AppendInterval(0.5f)                                 // to 1.5
        .Append(Linear(&c, 1.0f, 0.5f))                       // 1.5 … 2.0
        .Insert(0.2f, Linear(&d, 1.0f, 0.2f).SetDelay(0.1f)); // 0.3 … 0.5
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(2);
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_NEAR(b, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(d, 0.0f);
    // At 0.4 s a is at 0.4 / 0.5 = 0.8, and d, which began at 0.3, is halfway through its 0.2 s.
    Frames(2);
    EXPECT_NEAR(a, 0.8f, 1e-4f);
    EXPECT_NEAR(d, 0.5f, 1e-4f);
    // Now at 1.6 s: c is 0.1 s into its half second, hence 0.2.
    Frames(12);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.2f, 1e-4f);
    Frames(4);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

// Items are played by time, not by the order of the calls: "mid" is inserted last but fires at
// 0.15 s, before the child ends at 0.3 s. Items at the same time keep the order in which they were
// added, as "at0" before "child start". The sequence ends at 0.5 s, and the remaining frames show
// that nothing fires twice.
TEST_F(Sequences, CallbacksFireAtTheirTimesAndChildCallbacksInOrder) {
    std::vector<std::string> log;
    float a = 0.0f;
    Tweens::CreateSequence()
        .AppendCallback([&] { log.push_back("at0"); })
        .Append(Linear(&a, 1.0f, 0.3f).OnStart([&] { log.push_back("child start"); }).OnComplete([&] {
            log.push_back("child complete");
        }))
        .AppendCallback([&] { log.push_back("after child"); })
        .InsertCallback(0.15f, [&] { log.push_back("mid"); })
        .AppendInterval(0.2f)
        .OnComplete([&] { log.push_back("sequence complete"); });
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"at0", "child start", "mid", "child complete", "after child",
                                             "sequence complete"}));
}

TEST_F(Sequences, AJumpOverSeveralChildrenChainsTheirStartValues) {
    engine::GameObject* go = Make();
    engine::Transform* t = go->transform();
    Tweens::CreateSequence()
        .Append(tween::DOMove(t, {1, 0, 0}, 0.1f))
        .Append(tween::DOMove(t, {1, 2, 0}, 0.1f).SetEase(Ease::Linear));
    // The second move has to read its start after the first was brought to its end, although both
    // happen in one frame. Read too early, it would run from the origin and x would be 0.5 here.
    Frame(0.15f); // past the first move, halfway through the second
    EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, 1.0f, 1e-4f);
}

TEST_F(Sequences, LoopsReplayTheContentRestartOrYoyo) {
    float a = 0.0f;
    int childCompletes = 0, marks = 0;
    Tweens::CreateSequence()
        .Append(Linear(&a, 1.0f, 0.4f).OnComplete([&] { ++childCompletes; }))
        .InsertCallback(0.2f, [&] { ++marks; })
        .SetLoops(3, LoopType::Restart);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Frame(0.2f);
        seen.push_back(a);
    }
    // A frame that lands on a loop end shows the start of the next pass, so 0.4 s gives 0 and not
    // 1; only the last pass rests at 1. The child's completion still fires at each of those ends.
    const std::vector<float> restart{0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], restart[i], 1e-4f) << i;
    EXPECT_EQ(childCompletes, 3);
    EXPECT_EQ(marks, 3);

    float b = 0.0f;
    Tweens::CreateSequence().Append(Linear(&b, 1.0f, 0.4f)).SetLoops(2, LoopType::Yoyo);
    std::vector<float> yoyo;
    for (int i = 0; i < 4; ++i) {
        Frame(0.2f);
        yoyo.push_back(b);
    }
    // The second pass runs backwards from where the first one ended, so there is no jump at 0.4 s
    // and the sequence finishes at its start value.
    const std::vector<float> expected{0.5f, 1.0f, 0.5f, 0.0f};
    for (std::size_t i = 0; i < yoyo.size(); ++i)
        EXPECT_NEAR(yoyo[i], expected[i], 1e-4f) << i;
}

TEST_F(Sequences, KillsReachTheWholeSequenceOrOnlyTheTweensOfATarget) {
    engine::GameObject* x = Make("X");
    engine::GameObject* y = Make("Y");
    Sequence s = Tweens::CreateSequence();
    s.Append(tween::DOMove(x->transform(), {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(tween::DOMove(y->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .SetId("Pair");
    Frames(5);
    EXPECT_EQ(Tweens::Kill(x), 0); // the tween's target is the transform
    EXPECT_EQ(Tweens::Kill(x->transform()), 1);
    Frames(5);
    EXPECT_NEAR(x->transform()->position().x, 1.0f, 1e-4f); // stopped where it was
    EXPECT_NEAR(y->transform()->position().x, 4.0f, 1e-4f); // the rest played on
    EXPECT_FALSE(s.IsActive());

    Sequence t = Tweens::CreateSequence();
    t.Append(tween::DOMove(x->transform(), {0, 0, 0}, 1.0f))
        .Append(tween::DOMove(y->transform(), {0, 0, 0}, 1.0f));
    t.SetId("Both");
    Frames(2);
    // The result counts the sequence as one tween, not its two children. Completing also plays the
    // second move, which had not begun after 0.2 s, so both transforms land on their end values.
    EXPECT_EQ(Tweens::Kill("Both", true), 1);
    EXPECT_FLOAT_EQ(x->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(y->transform()->position().x, 0.0f);
    // What the killed sequence held is gone with it.
    EXPECT_FALSE(Tweens::IsTweening(x->transform()));
    EXPECT_EQ(Tweens::Kill(y->transform()), 0);
}

TEST_F(Sequences, AStartedSequenceRefusesNewContent) {
    float a = 0.0f;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(&a, 1.0f, 1.0f));
    // One frame starts the sequence, and from then on its content is fixed.
    Frame();
    float b = 0.0f;
    Tween late = Linear(&b, 1.0f, 0.2f);
    s.Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(b, 1.0f); // it ran on its own
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
    float a = 0.0f, b = 0.0f;
    Sequence inner = Tweens::CreateSequence();
    inner.AppendInterval(0.2f).Append(Linear(&a, 1.0f, 0.2f));
    // b takes 0.0 to 0.2, then inner runs from 0.2 to 0.6. Its leading gap counts as well, so a
    // moves only from 0.4 on and is halfway at 0.5.
    Tweens::CreateSequence().Append(Linear(&b, 1.0f, 0.2f)).Append(inner);
    Frames(3);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Frames(2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Frames(2);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

} // namespace
} // namespace tweentest
