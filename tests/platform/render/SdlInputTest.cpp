/*
 * Checks how SDL mouse and touch events turn into engine pointer events. Mouse() and Finger()
 * build raw SDL events, and ToPointerEvent() converts each one using the drawable size, the window
 * size and a PointerIds table. That table carries the state between calls: a press claims an id,
 * moves and the release look it up, and the release frees it. The order of events within a test
 * therefore matters, and each test starts with its own table.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace rendertest {
namespace {

using engine::PointerEventType;

// SDL_Event is a union, so only the member that belongs to the type may be filled: motion for
// moves, button for anything else passed here.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL counts pixels from the top; the engine from the bottom. A high-density window reports
// mouse positions in window units, half the drawable's pixels here.
TEST(SdlInput, MouseBecomesPointerZeroInDrawablePixels) {
    render::PointerIds ids;
    engine::PointerEvent out;
    ASSERT_TRUE(render::ToPointerEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), 1080, 1920, 540, 960, ids, out));
    EXPECT_EQ(out.type, PointerEventType::Down);
    EXPECT_EQ(out.pointerId, 0);
    // The drawable is twice the window, so (10, 20) becomes (20, 40) from the top, and 1920 - 40 =
    // 1880 from the bottom.
    EXPECT_EQ(out.position, math::Vector2(20, 1880));
    ASSERT_TRUE(render::ToPointerEvent(Mouse(SDL_MOUSEMOTION, 30, 40), 1080, 1920, 540, 960, ids, out));
    EXPECT_EQ(out.type, PointerEventType::Move);
    ASSERT_TRUE(render::ToPointerEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 40), 1080, 1920, 540, 960, ids, out));
    EXPECT_EQ(out.type, PointerEventType::Up);
    EXPECT_FALSE(ids.Taken(0));
    EXPECT_FALSE(render::ToPointerEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 40), 1080, 1920, 540, 960, ids, out))
        << "a second release has no press to end";
    EXPECT_FALSE(render::ToPointerEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), 1080, 1920, 540,
                                        960, ids, out))
        << "SDL's mouse copy of a touch would count the tap twice";
}

TEST(SdlInput, FingersGetTheLowestFreeIds) {
    render::PointerIds ids;
    engine::PointerEvent out;
    ASSERT_TRUE(
        render::ToPointerEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), 540, 960, 540, 960, ids, out));
    EXPECT_EQ(out.pointerId, 0);
    // 0.5 * 540 = 270 across; 0.25 * 960 = 240 from the top, which is 960 - 240 = 720 from the
    // bottom.
    EXPECT_EQ(out.position, math::Vector2(270, 720));
    ASSERT_TRUE(render::ToPointerEvent(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f), 540, 960, 540, 960, ids, out));
    EXPECT_EQ(out.pointerId, 1);
    ASSERT_TRUE(render::ToPointerEvent(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), 540, 960, 540, 960, ids, out));
    EXPECT_EQ(out.type, PointerEventType::Up);
    EXPECT_EQ(out.pointerId, 0);
    ASSERT_TRUE(
        render::ToPointerEvent(Finger(SDL_FINGERMOTION, 91, 0.2f, 0.1f), 540, 960, 540, 960, ids, out));
    EXPECT_EQ(out.pointerId, 1) << "a finger keeps its id while down";
    ASSERT_TRUE(render::ToPointerEvent(Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f), 540, 960, 540, 960, ids, out));
    EXPECT_EQ(out.pointerId, 0) << "the freed id is reused";
    // Pointer 0 belongs to finger 5 at this point, and the mouse has no press of its own.
    EXPECT_FALSE(render::ToPointerEvent(Mouse(SDL_MOUSEMOTION, 3, 3), 540, 960, 540, 960, ids, out))
        << "the hovering mouse does not move a finger's pointer";
    // A finger that never went down has no id, so its motion is dropped.
    EXPECT_FALSE(render::ToPointerEvent(Finger(SDL_FINGERMOTION, 1234, 0, 0), 540, 960, 540, 960, ids, out));
    // Fingers 5 and 91 hold ids 0 and 1, so these eight take the remaining ids up to 9 and bring
    // the total to ten.
    for (SDL_FingerID f = 100; f < 108; ++f)
        render::ToPointerEvent(Finger(SDL_FINGERDOWN, f, 0, 0), 540, 960, 540, 960, ids, out);
    EXPECT_FALSE(render::ToPointerEvent(Finger(SDL_FINGERDOWN, 200, 0, 0), 540, 960, 540, 960, ids, out))
        << "an eleventh finger";
}

} // namespace
} // namespace rendertest
