/*
 * Checks colour blending, the conversion between float and byte colours, and the edge rules of
 * rectangles. Float channels are clamped and rounded on their way to bytes, and the way back must
 * lose nothing. Rectangles are stored as a corner and a size, so the far edges are derived, and
 * they count as outside.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Rect.h"

#include <limits>

using math::Color;
using math::Color32;
using math::Rect;
using math::Vector2;

TEST(ColorTest, LerpClampsAndByteConversionRoundTrips) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    // Alpha is blended like the other channels: halfway from 0 to 1 is 0.5.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::red * Color(0.5f, 1, 1, 1), Color(0.5f, 0, 0, 1));

    // 0.5 * 255 = 127.5 rounds up to 128, and the alpha of -1 is clamped to 0.
    EXPECT_EQ(Color32::FromColor({1, 0.5f, 0, -1}), Color32(255, 128, 0, 0));
    EXPECT_EQ(Color32::FromColor({2, 0, 0, 1}).r, 255);
    // Out of range and NaN never reach the float-to-byte cast (undefined behaviour).
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Color32::FromColor({nan, inf, -inf, 1e30f}), Color32(0, 255, 0, 255));
    EXPECT_EQ(Color32::FromColor({-nan, 0.999f, 1e-30f, 1}), Color32(0, 255, 0, 255));
    // Every byte survives byte -> float -> byte.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        ASSERT_EQ(Color32::FromColor(Color32(b, b, b, b).toColor()), Color32(b, b, b, b)) << v;
    }
    // Red sits in the highest byte and alpha in the lowest.
    EXPECT_EQ(Color32::FromRgba(0x11223344u), Color32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44).rgba(), 0x11223344u);
}

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
    // Spans x from 10 to 40 and y from 20 to 60.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},  {{25, 40}, true},  {{39.99f, 59.99f}, true},
                          {{40, 30}, false}, {{20, 60}, false}, {{9.99f, 30}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    // With a negative width no point is inside, although x = 8 lies between the two edges 5 and
    // 10.
    EXPECT_FALSE(Rect(10, 10, -5, 5).Contains({8, 12}));
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));

    Rect moved = r;
    // Moving the left edge keeps the right one in place, so the width grows from 30 to 40.
    moved.SetXMin(0);
    EXPECT_EQ(moved.xMax(), 40.0f);
    EXPECT_EQ(moved.width, 40.0f);
    // The shared part is the 5 by 5 corner from (35, 55) to (40, 60).
    EXPECT_TRUE(r.Overlaps({35, 55, 10, 10}));
    EXPECT_FALSE(r.Overlaps({40, 20, 10, 10})); // touching edges only
}
