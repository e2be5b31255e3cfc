/*
 * Checks UI rectangle layout against arithmetic worked out by hand. The tests set a screen size,
 * build a canvas and a tree of rectangles with the fixture's helpers, force a canvas update, then
 * compare screen-pixel rectangles or local values with the expected numbers. Y grows upwards, so
 * offsets from a top anchor are negative. Screen size is shared state: after changing it, a test
 * must force another update before it reads the layout again.
 */
#include "UiFixture.h"

#include "platform/ui/Image.h"

#include <cmath>

namespace {

using uitest::ExpectRectNear;
using RectTransformTest = uitest::UiTest;

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores, which is why 19.5 is written 19_5.
struct ScreenShape {
    const char* name;
    int width, height;
    float match;
    float scale;            // expected scale factor
    float canvasW, canvasH; // expected canvas size, units
};

class RectLayoutTest : public uitest::UiTest, public ::testing::WithParamInterface<ScreenShape> {};

// One form laid out on each phone shape: a top bar pinned under the notch margin, a corner
// button, a stretched panel with margins, and inside the panel a centred badge and a left half.
// Every rectangle is checked in screen pixels against its closed form.
TEST_P(RectLayoutTest, AnchoredRectsFollowTheScreenShape) {
    const ScreenShape shape = GetParam();
    engine::Screen::SetSize(shape.width, shape.height);
    ui::Canvas* canvas = MakeCanvas("Form", shape.match);
    auto* bar = MakeRect("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 200});
    auto* button = MakeRect("Button", canvas, {1, 0}, {1, 0}, {1, 0}, {-40, 80}, {300, 150});
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Setting both offsets replaces the zero size given above: the panel ends 50 units from each
    // side, 300 from the bottom and 400 from the top, whatever the canvas size.
    panel->SetOffsetMin({50, 300});
    panel->SetOffsetMax({-50, -400});
    auto* badge = MakeRect("Badge", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* half = MakeRect("Half", panel, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    ui::Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(canvas->scaleFactor(), shape.scale, 1e-4f);
    const math::Rect canvasRect = canvas->rectTransform()->rect();
    EXPECT_NEAR(canvasRect.width, shape.canvasW, 0.01f);
    EXPECT_NEAR(canvasRect.height, shape.canvasH, 0.01f);

    const float s = shape.scale;
    const float W = static_cast<float>(shape.width);
    const float H = static_cast<float>(shape.height);
    // The bar's pivot is its top edge, 120 units below the screen top. With a height of 200, its
    // lower edge is 320 units down.
    ExpectRectNear(WorldRect(bar), {0, H - 320 * s, W, 200 * s});
    // The pivot is the lower right corner, 40 units in from the right, so the left edge lies 40 +
    // 300 = 340 units in.
    ExpectRectNear(WorldRect(button), {W - 340 * s, 80 * s, 300 * s, 150 * s});
    const math::Rect panelPx{50 * s, 300 * s, W - 100 * s, H - 700 * s};
    ExpectRectNear(WorldRect(panel), panelPx);
    ExpectRectNear(WorldRect(badge),
                   {panelPx.center().x - 100 * s, panelPx.center().y - 100 * s, 200 * s, 200 * s});
    ExpectRectNear(WorldRect(half), {panelPx.x, panelPx.y, panelPx.width * 0.5f, panelPx.height});
}

// Match 0 scales by width / 1080 and match 1 by height / 1920. The blend case gives sqrt(1.4222 ·
// 1.0667), about 1.2317, hence a canvas of roughly 1247 × 1663 units.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RectLayoutTest,
    ::testing::Values(ScreenShape{"Phone9x16", 1080, 1920, 0.0f, 1.0f, 1080, 1920},
                      ScreenShape{"Tall9x19_5", 1080, 2340, 0.0f, 1.0f, 1080, 2340},
                      ScreenShape{"Tablet3x4MatchWidth", 1536, 2048, 0.0f, 1536.0f / 1080.0f, 1080, 1440},
                      ScreenShape{"Tablet3x4MatchHeight", 1536, 2048, 1.0f, 2048.0f / 1920.0f, 1440, 1920},
                      // Half-way in log space: sqrt(1536/1080 · 2048/1920).
                      ScreenShape{"Tablet3x4Blend", 1536, 2048, 0.5f,
                                  std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f),
                                  1536.0f / std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f),
                                  2048.0f / std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, NestedStretchedRectsFollowAResize) {
    engine::Screen::SetSize(1080, 1920);
    ui::Canvas* canvas = MakeCanvas("Form");
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    auto* inner = MakeRect("Inner", panel, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    ui::Canvas::ForceUpdateCanvases();
    // The panel is 980 × 1820 at (50, 50). The inner rectangle loses 20 of that width, 10 on each
    // side, and takes the lower half: x = 60, width 960, height 910.
    ExpectRectNear(WorldRect(inner), {60, 50, 960, 910});

    engine::Screen::SetSize(1080, 2340); // a taller phone, same width
    ui::Canvas::ForceUpdateCanvases();
    // Only the screen height changed, so the panel grows to 2240 and its lower half to 1120, while
    // x and width stay put.
    ExpectRectNear(WorldRect(inner), {60, 50, 960, 1120});
    EXPECT_NEAR(inner->rect().height, 1120.0f, 0.01f);
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaAreTwoViewsOfOneLayout) {
    ui::Canvas* canvas = MakeCanvas("Form");
    auto* rt = MakeRect("R", canvas, {0.2f, 0.1f}, {0.8f, 0.3f}, {0.25f, 0.75f}, {10, 20}, {40, 60});
    const math::Vector2 min = rt->offsetMin();
    const math::Vector2 max = rt->offsetMax();
    // An offset is the anchored position minus size times pivot for the minimum, and plus size
    // times (1 - pivot) for the maximum. Here the minimum is (0, -25) and the maximum (40, 35).
    EXPECT_FLOAT_EQ(min.x, 10 - 40 * 0.25f);
    EXPECT_FLOAT_EQ(max.y, 20 + 60 * 0.25f);
    // Moving one edge keeps the other where it is.
    rt->SetOffsetMin({0, 0});
    EXPECT_FLOAT_EQ(rt->offsetMax().x, max.x);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, max.y);
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 0.0f);
    // With split anchors the size delta must absorb the anchor span: on a parent 1080 units wide,
    // 0.6 · 1080 = 648, so a width of 500 needs a delta of -148.
    rt->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal, 500.0f);
    EXPECT_FLOAT_EQ(rt->rect().width, 500.0f);
}

TEST_F(RectTransformTest, AnchoredPositionTweenMovesOnlyThatObject) {
    ui::Canvas* canvas = MakeCanvas("Form");
    auto* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* child = MakeRect("Child", panel, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    ui::Canvas::ForceUpdateCanvases();
    const math::Vector3 childLocal = child->transform()->localPosition();
    panel->SetAnchoredPosition({100, -50});
    EXPECT_EQ(child->transform()->localPosition(), childLocal);
    // The panel's lower left corner moves from (340, 760) to (440, 710), and the child sits 10
    // units inside it, at (450, 720). The child's own local position is untouched, so the move
    // reaches it only through its parent.
    ExpectRectNear(WorldRect(child), {540 - 200 + 100 + 10, 960 - 200 - 50 + 10, 50, 50});
}

} // namespace

namespace {

using RectTransformTest = uitest::UiTest;

// The walk that re-lays a resized canvas hands its graphics the matrices of the new layout in
// the same update, so raycasts and batches never use last frame's places.
TEST_F(RectTransformTest, OneUpdateAfterAResizeGivesGraphicsTheirNewPlace) {
    engine::Screen::SetSize(1080, 1920);
    ui::Canvas* canvas = MakeCanvas("Form");
    auto* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    auto* image = corner->gameObject()->AddComponent<ui::Image>();
    ui::Canvas::ForceUpdateCanvases();
    // Canvas space has its origin at the centre, so the top edge is at 1920 / 2 = 960 and the
    // image's top right pivot is 10 below it. After the resize the edge is at 1170.
    EXPECT_NEAR(image->localToCanvas().GetPosition().y, 960.0f - 10.0f, 1e-3f);
    engine::Screen::SetSize(1080, 2340);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(image->localToCanvas().GetPosition().y, 1170.0f - 10.0f, 1e-3f);
    EXPECT_NEAR(image->localToCanvas().GetPosition().x, 540.0f - 10.0f, 1e-3f);
}

} // namespace
