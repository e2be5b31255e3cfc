/*
 * Checks the meshes an image builds, reading vertices and indices directly without drawing
 * anything. Most tests start from the same 200 by 100 rectangle, small enough to work out each
 * corner by hand. A table of cases drives one parameterised test for the filled modes, comparing
 * covered area, winding, texture coordinates and the end of the sweep. The other tests cover
 * clamping, sliced borders, aspect fitting and when the mesh is rebuilt. Properties are set first
 * and the mesh is read afterwards, since asking for it is what brings it up to date.
 */
#include "UiFixture.h"

#include "platform/engine/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <cmath>
#include <memory>

namespace {

using Fill = ui::Image::FillMethod;

class ImageTest : public uitest::UiTest {
protected:
    // A 200 × 100 image centred on its pivot: local x in [-100, 100], y in [-50, 50].
    ui::Image* MakeImage() {
        ui::Canvas* canvas = MakeCanvas("C");
        auto* rt = MakeRect("Img", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        return rt->gameObject()->AddComponent<ui::Image>();
    }

    // Twice the signed area of every triangle, in units of the rectangle's area (so a full fill
    // is 1), and whether every triangle winds counter-clockwise.
    static float FilledFraction(const ui::VertexHelper& vh, bool& allCounterClockwise) {
        float area = 0.0f;
        allCounterClockwise = true;
        // The bound skips an incomplete last triangle. An empty mesh gives an area of 0 and still
        // counts as counter-clockwise, which the "Empty" case relies on.
        for (std::size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
            const auto& a = vh.vertices[vh.indices[i]].position;
            const auto& b = vh.vertices[vh.indices[i + 1]].position;
            const auto& c = vh.vertices[vh.indices[i + 2]].position;
            // The cross product is positive for counter-clockwise corners. For (-100,-50),
            // (100,-50), (100,50) it is 200 · 100 - 200 · 0 = 20000, so the triangle's area is
            // 10000, half the rectangle.
            const float twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            // The small tolerance lets triangles of zero area pass despite rounding.
            if (twice < -1e-3f) allCounterClockwise = false;
            // The absolute value stops a wrongly wound triangle from cancelling another's area;
            // overlapping triangles count twice and push the sum over the expected value.
            area += std::abs(twice) * 0.5f;
        }
        return area / (200.0f * 100.0f);
    }
};

struct FillCase {
    const char* name;
    Fill method;
    // The meaning depends on the method: 0 is the left for Horizontal but the bottom for Vertical
    // and Radial360.
    int origin;
    bool clockwise;
    float amount;
    // A share of the area, which can differ from the amount in radial fills. Angles are measured
    // as if the rectangle were a square and then stretched, so a tenth of a turn from the top
    // covers 0.5 · 72.65 · 50 = 1816 of 20000, about 0.091.
    float expectedFraction;
    // For radial fills, where the sweep ends (the last rim vertex); NaN to skip.
    float endX, endY;
};

class ImageFillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, GeometryCoversTheFilledPart) {
    const FillCase c = GetParam();
    ui::Image* image = MakeImage();
    image->SetType(ui::Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    const ui::VertexHelper& vh = image->mesh();

    bool ccw = false;
    EXPECT_NEAR(FilledFraction(vh, ccw), c.expectedFraction, 1e-4f);
    EXPECT_TRUE(ccw);
    // Texture coordinates follow the positions: the unit square maps onto the whole sprite.
    for (const auto& v : vh.vertices) {
        EXPECT_NEAR(v.uv0.x, (v.position.x + 100.0f) / 200.0f, 1e-5f);
        EXPECT_NEAR(v.uv0.y, (v.position.y + 50.0f) / 100.0f, 1e-5f);
        EXPECT_GE(v.position.x, -100.001f);
        EXPECT_LE(v.position.x, 100.001f);
        EXPECT_GE(v.position.y, -50.001f);
        EXPECT_LE(v.position.y, 50.001f);
    }
    if (!std::isnan(c.endX)) {
        // Stops here on an empty mesh, because back() on an empty vector is undefined. The checks
        // below need the rim vertices to be emitted in sweep order, with the end point last.
        ASSERT_FALSE(vh.vertices.empty());
        EXPECT_NEAR(vh.vertices.back().position.x, c.endX, 1e-3f);
        EXPECT_NEAR(vh.vertices.back().position.y, c.endY, 1e-3f);
    }
}

// Any ordinary number could be a real coordinate, so NaN marks "not checked". It never equals
// itself and has to be tested with isnan.
const float kNaN = std::nanf("");
// A tenth of a turn from the top reaches tan(36°) of the half-width along the top edge.
const float kTenthX = 100.0f * std::tan(36.0f * 3.14159265f / 180.0f);

// GoogleTest needs the case names to be unique and made of letters, digits or underscores.
// "RadialAlmostFull" leaves out 0.36 degrees, a sliver of about 15.7 in 20000; that is 0.0008 of
// the area, still well above the 0.0001 tolerance.
INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Fill::Horizontal, 0, true, 0.3f, 0.3f, kNaN, kNaN},
        FillCase{"HorizontalFromRight", Fill::Horizontal, 1, true, 0.3f, 0.3f, kNaN, kNaN},
        FillCase{"VerticalFromBottom", Fill::Vertical, 0, true, 0.25f, 0.25f, kNaN, kNaN},
        FillCase{"VerticalFromTop", Fill::Vertical, 1, true, 0.6f, 0.6f, kNaN, kNaN},
        FillCase{"RadialTopClockwiseEighth", Fill::Radial360, 2, true, 0.125f, 0.125f, 100, 50},
        FillCase{"RadialTopClockwiseQuarter", Fill::Radial360, 2, true, 0.25f, 0.25f, 100, 0},
        FillCase{"RadialTopCounterClockwiseEighth", Fill::Radial360, 2, false, 0.125f, 0.125f, -100, 50},
        FillCase{"RadialBottomClockwiseQuarter", Fill::Radial360, 0, true, 0.25f, 0.25f, -100, 0},
        FillCase{"RadialRightClockwiseQuarter", Fill::Radial360, 1, true, 0.25f, 0.25f, 0, -50},
        FillCase{"RadialLeftCounterClockwiseQuarter", Fill::Radial360, 3, false, 0.25f, 0.25f, 0, -50},
        FillCase{"RadialLeftClockwiseThreeQuarters", Fill::Radial360, 3, true, 0.75f, 0.75f, 0, -50},
        FillCase{"RadialTopClockwiseTenth", Fill::Radial360, 2, true, 0.1f, 0.5f * kTenthX * 50.0f / 20000.0f,
                 kTenthX, 50},
        FillCase{"RadialAlmostFull", Fill::Radial360, 2, true, 0.999f,
                 1.0f - 0.5f * 50.0f * 100.0f * std::tan(0.36f * 3.14159265f / 180.0f) / 20000.0f, kNaN,
                 kNaN},
        FillCase{"RadialFull", Fill::Radial360, 2, true, 1.0f, 1.0f, kNaN, kNaN},
        // A half-circle gauge: the sweep turns around the bottom edge's midpoint.
        FillCase{"HalfTurnFromLeftQuarter", Fill::Radial180, 0, true, 0.25f, 0.125f, -100, 0},
        FillCase{"HalfTurnFromLeftHalf", Fill::Radial180, 0, true, 0.5f, 0.5f, 0, 50},
        FillCase{"HalfTurnFromLeftPastTheCorner", Fill::Radial180, 0, true, 0.75f, 0.875f, 100, 0},
        FillCase{"HalfTurnFromRightQuarter", Fill::Radial180, 1, true, 0.25f, 0.125f, 100, 0},
        FillCase{"HalfTurnFull", Fill::Radial180, 0, true, 1.0f, 1.0f, 100, -50},
        FillCase{"Empty", Fill::Radial360, 2, true, 0.0f, 0.0f, kNaN, kNaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, FillAmountIsClampedAndEmptyDrawsNothing) {
    ui::Image* image = MakeImage();
    image->SetType(ui::Image::Type::Filled);
    image->SetFillAmount(-2.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->mesh().currentVertCount(), 0);
    image->SetFillAmount(7.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    // A full fill is one plain quad, with no extra vertices from the sweep.
    EXPECT_EQ(image->mesh().currentVertCount(), 4);
}

std::shared_ptr<ui::Sprite> BorderedSprite(float border) {
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->texture = std::make_shared<engine::Texture2D>(128, 128);
    // The sprite occupies the right half of the texture, so its u starts at 64 / 128 = 0.5. Code
    // that ignored the sprite's offset would fail the coordinate checks.
    sprite->rect = {64, 0, 64, 64};
    sprite->border = {border, border, border, border};
    return sprite;
}

TEST_F(ImageTest, SlicedKeepsBordersAndStretchesTheMiddle) {
    ui::Image* image = MakeImage();
    image->SetSprite(BorderedSprite(16));
    image->SetType(ui::Image::Type::Sliced);
    const auto& vh = image->mesh();
    ASSERT_EQ(vh.currentVertCount(), 9 * 4);
    // The bottom-left piece: 16 × 16 units at the corner, sampling the sprite's first 16 pixels.
    EXPECT_EQ(vh.vertices[0].position, (math::Vector3{-100, -50, 0}));
    // In each quad vertex 0 is the bottom-left corner and vertex 2 the top-right. Here that is
    // -100 + 16 = -84 and -50 + 16 = -34, with u at (64 + 16) / 128.
    EXPECT_EQ(vh.vertices[2].position, (math::Vector3{-84, -34, 0}));
    EXPECT_FLOAT_EQ(vh.vertices[0].uv0.x, 0.5f);
    EXPECT_FLOAT_EQ(vh.vertices[2].uv0.x, 80.0f / 128.0f);
    EXPECT_FLOAT_EQ(vh.vertices[2].uv0.y, 16.0f / 128.0f);

    image->SetFillCenter(false);
    EXPECT_EQ(image->mesh().currentVertCount(), 8 * 4);
}

TEST_F(ImageTest, SlicedBordersShrinkInARectSmallerThanThem) {
    ui::Image* image = MakeImage();
    image->rectTransform()->SetSizeDelta({20, 20});
    image->SetSprite(BorderedSprite(16));
    image->SetType(ui::Image::Type::Sliced);
    const auto& vh = image->mesh();
    // Borders of 16 + 16 in 20 units become 10 + 10, with no middle left.
    ASSERT_EQ(vh.currentVertCount(), 4 * 4);
    // The lower-left piece ends where the borders meet, at -10 + 10 = 0. The empty middle row and
    // column produce no quads, leaving 2 × 2 pieces.
    EXPECT_EQ(vh.vertices[2].position, (math::Vector3{0, 0, 0}));
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteTowardsThePivot) {
    ui::Image* image = MakeImage();
    auto sprite = BorderedSprite(0);
    sprite->rect = {0, 0, 50, 100}; // tall sprite in a wide rectangle
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    const auto& vh = image->mesh();
    ASSERT_EQ(vh.currentVertCount(), 4);
    // The height limits the fit: 100 units for 100 pixels gives a width of 50, or 25 either side
    // of the centred pivot.
    EXPECT_EQ(vh.vertices[0].position, (math::Vector3{-25, -50, 0}));
    EXPECT_EQ(vh.vertices[2].position, (math::Vector3{25, 50, 0}));

    image->rectTransform()->SetPivot({0, 0.5f}); // pinned left: the picture hugs the left edge
    const auto& left = image->mesh();
    EXPECT_EQ(left.vertices[0].position, (math::Vector3{0, -50, 0}));
    EXPECT_EQ(left.vertices[2].position, (math::Vector3{50, 50, 0}));
}

TEST_F(ImageTest, MeshIsRebuiltOnlyWhenSomethingChanged) {
    ui::Image* image = MakeImage();
    image->mesh();
    // Read after the first mesh() call, so that the initial build is not counted as a change.
    const unsigned version = image->meshVersion();
    image->mesh();
    // Setting the value it already has must not mark the mesh as changed.
    image->SetFillAmount(image->fillAmount());
    image->mesh();
    EXPECT_EQ(image->meshVersion(), version);
    image->rectTransform()->SetSizeDelta({300, 100});
    image->mesh();
    EXPECT_EQ(image->meshVersion(), version + 1);
    image->SetColor(math::Color::red);
    EXPECT_EQ(image->mesh().vertices[0].color, (math::Color32{255, 0, 0, 255}));
}

} // namespace
