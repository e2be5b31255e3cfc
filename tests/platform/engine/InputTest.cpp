/*
 * Checks pointer input through the running frame loop. Events are queued between frames, taken in
 * when the next frame runs, and then read back as touches, as mouse button 0 and as the list of
 * events accepted for that frame. Edge states such as Began, Ended and button down last a single
 * frame, so the tests step the loop with Frame() and read the state after a step. The last tests
 * use a text script instead of hand-queued events and check the parser's error messages.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Input.h"

#include <stdexcept>

namespace enginetest {
namespace {

using engine::Input;
using engine::PointerEvent;
using engine::PointerEventType;
using engine::TouchPhase;

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Install();
    }
    static void Send(PointerEventType type, int id, float x, float y) { Input::Queue({type, id, {x, y}}); }
};

// A behaviour that records what it reads in Update: input must already be taken in by then.
class Reader : public engine::Behaviour {
public:
    // downs and ups add up over the frames, so a value of 1 also proves the edge was seen in one
    // frame only; touches holds just the latest count.
    int downs = 0, ups = 0, touches = 0;
    void Update() override {
        downs += Input::GetMouseButtonDown(0) ? 1 : 0;
        ups += Input::GetMouseButtonUp(0) ? 1 : 0;
        touches = Input::touchCount();
    }
};

TEST_F(InputTest, EventsBetweenFramesReachTheNextFrame) {
    auto* reader = Make("Reader")->AddComponent<Reader>();
    Frame();
    Send(PointerEventType::Down, 0, 100, 200);
    EXPECT_EQ(Input::touchCount(), 0) << "nothing changes outside the frame's Input phase";
    Frame();
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->touches, 1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Send(PointerEventType::Move, 0, 110, 190);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, math::Vector2(10, -10));
    Send(PointerEventType::Up, 0, 110, 190);
    Frame();
    EXPECT_EQ(reader->ups, 1);
    // An ended touch is still listed in the frame of its release and is gone from the next one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), math::Vector3(110, 190, 0));
}

TEST_F(InputTest, SeveralFingersAndATapWithinOneFrame) {
    Send(PointerEventType::Down, 0, 10, 10);
    Send(PointerEventType::Down, 1, 50, 50);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Send(PointerEventType::Up, 1, 50, 50);
    Send(PointerEventType::Up, 0, 10, 10);
    Send(PointerEventType::Down, 0, 20, 20); // released and pressed again in one frame
    Frame();
    // Finger 1 still counts in the frame it ends, and finger 0 is one touch despite its up and
    // down, so the total stays 2.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    ASSERT_EQ(Input::pointerEvents().size(), 3u);
    EXPECT_EQ(Input::pointerEvents()[2].type, PointerEventType::Down);
    // All three hold at once: the frame saw a release and a press, and finger 0 finished down.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, StrayEventsAreDropped) {
    Send(PointerEventType::Up, 3, 1, 1);    // up without down
    Send(PointerEventType::Move, 2, 1, 1);  // a finger that is not down
    Send(PointerEventType::Down, 99, 1, 1); // id out of range
    Send(PointerEventType::Move, 0, 7, 8);  // the mouse hovering: position only
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::mousePosition(), math::Vector3(7, 8, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ScriptedSourceFeedsItsFrames) {
    auto script = engine::ScriptedInput::Parse("# tap on frame 2, hold a second finger on 3\n"
                                               "2 down 0 270 480\n"
                                               "3 up 0 270 480\n"
                                               "3 down 1 100 100   # second finger\n");
    EXPECT_EQ(script.size(), 3u);
    Input::SetSource(&script);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 0 ends and finger 1 begins in this frame, so both are counted.
    EXPECT_EQ(Input::touchCount(), 2);
    // The source was set by address and script is a local, so it is detached before it goes out of
    // scope.
    Input::SetSource(nullptr);
}

TEST(ScriptedInputParse, NamesTheLineAndTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"x down 0 1 1", "line 1: frame 'x' is not a number"},
        {"\n0 down 0 1 1", "line 2: frame 0 is before the first frame"},
        {"1 press 0 1 1", "line 1: unknown event kind 'press'"},
        {"1 down 0 1", "line 1: expected <pointerId> <x> <y>"},
        {"1 down 12 1 1", "line 1: pointer id 12 outside 0-9"},
        {"1 down 0 1 1 extra", "line 1: unexpected 'extra'"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            engine::ScriptedInput::Parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace enginetest
