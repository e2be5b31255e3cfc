#include "RenderTestSupport.h"

#include "platform/render/UIRenderFeature.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace rendertest {
namespace {

using math::Color;

class UIRenderTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        render::UIRenderFeature::AddTo(asset);
        render::UIRenderFeature::ResetCounters();
        camera = MakeCamera({0, 0, -10}, {0, 0, 0});
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black;
    }
    ui::Canvas* MakeCanvas(ui::RenderMode mode, int order = 0) {
        auto* go = engine::GameObject::Create("Canvas");
        go->AddComponent<ui::RectTransform>();
        auto* canvas = go->AddComponent<ui::Canvas>();
        canvas->SetRenderMode(mode);
        canvas->SetSortingOrder(order);
        if (mode == ui::RenderMode::ScreenSpaceCamera) {
            canvas->SetWorldCamera(camera);
            canvas->SetPlaneDistance(5);
        }
        go->AddComponent<ui::CanvasScaler>();
        return canvas;
    }
    ui::Image* MakeImage(ui::Canvas* canvas, math::Vector2 at, math::Vector2 size, const Color& color) {
        auto* go = engine::GameObject::Create("Image", canvas->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        auto* image = go->AddComponent<ui::Image>();
        image->SetColor(color);
        return image;
    }
    engine::Camera* camera = nullptr;
};

// The 540 × 960 screen is half the reference canvas: canvas units are half a pixel.
TEST_F(UIRenderTest, OverlayImagesLandWhereTheirRectanglesAre) {
    ui::Canvas* canvas = MakeCanvas(ui::RenderMode::ScreenSpaceOverlay);
    MakeImage(canvas, {0, 0}, {200, 200}, Color::red);
    MakeImage(canvas, {300, 600}, {100, 100}, Color::green);
    RenderFrame();
    Save("ui_overlay");
    EXPECT_TRUE(IsRed(At(270, 480)));
    EXPECT_TRUE(IsRed(At(270 + 45, 480 - 45)));
    EXPECT_FALSE(IsRed(At(270 + 55, 480)));
    const auto g = At(270 + 150, 480 + 300);
    EXPECT_GT(g.g, 200);
    EXPECT_LT(g.r, 50);
    // Two images of one (white) texture and material, no overlap: one draw.
    EXPECT_EQ(render::UIRenderFeature::drawCalls(), 1);
}

TEST_F(UIRenderTest, GroupAlphaBlendsAndOverlaysCoverCameraCanvases) {
    ui::Canvas* behind = MakeCanvas(ui::RenderMode::ScreenSpaceCamera);
    MakeImage(behind, {0, 0}, {600, 600}, Color::green);
    ui::Canvas* overlay = MakeCanvas(ui::RenderMode::ScreenSpaceOverlay);
    ui::Image* half = MakeImage(overlay, {0, 0}, {200, 200}, Color::red);
    half->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    RenderFrame();
    Save("ui_camera_and_overlay");
    // Centre: half red over green, an even mix (the exact level depends on the tone curve).
    const auto mixed = At(270, 480);
    EXPECT_NEAR(mixed.r, mixed.g, 12);
    EXPECT_GT(mixed.r, 90);
    EXPECT_LT(mixed.b, 30);
    // Green canvas plane alone beside it (the camera canvas fills the view at 5 m).
    const auto green = At(270 + 100, 480);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 30);
    EXPECT_EQ(render::UIRenderFeature::canvasesDrawn(), 2);
}

TEST_F(UIRenderTest, TextDrawsGlyphsFromTheAtlas) {
    ui::Canvas* canvas = MakeCanvas(ui::RenderMode::ScreenSpaceOverlay);
    auto* go = engine::GameObject::Create("Label", canvas->transform());
    go->AddComponent<ui::RectTransform>()->SetSizeDelta({1000, 300});
    auto* text = go->AddComponent<ui::Text>();
    text->SetText("\xe2\x96\x88\xe2\x96\x88 清空存档"); // two full blocks, then CJK
    text->SetFontSize(120);
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    RenderFrame();
    Save("ui_text");
    // The left edge of the first full block glyph is solid white.
    int white = 0;
    for (int x = 0; x < 60; ++x) {
        const auto c = At(x, 480);
        if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
    EXPECT_GT(white, 20);
    int inkRight = 0; // the CJK half has ink too
    for (int x = 270; x < 540; ++x)
        for (int y = 450; y < 510; ++y)
            if (At(x, y).r > 128) ++inkRight;
    EXPECT_GT(inkRight, 100);
}

} // namespace
} // namespace rendertest

namespace rendertest {
namespace {

TEST_F(UIRenderTest, SceneTextIsDrawnByTheCamera) {
    auto* go = engine::GameObject::Create("DistanceSign");
    go->transform()->SetPosition({0, 0, 0});
    auto* sign = go->AddComponent<ui::TextMesh>();
    sign->SetText("\xe2\x96\x88"); // a full block: solid ink in the middle
    sign->SetCharacterSize(2.0f);
    RenderFrame();
    Save("ui_text_mesh");
    const auto c = At(270, 480);
    EXPECT_GT(c.r, 150);
    EXPECT_GT(c.g, 150);
    EXPECT_FALSE(At(20, 20).r > 100);
}

} // namespace
} // namespace rendertest

namespace rendertest {
namespace {

// Scene text in front of a camera canvas far behind it stays visible: canvases in the scene are
// depth-sorted with it, not drawn over it.
TEST_F(UIRenderTest, SceneTextInFrontOfACameraCanvasStaysVisible) {
    ui::Canvas* backdrop = MakeCanvas(ui::RenderMode::ScreenSpaceCamera);
    backdrop->SetPlaneDistance(50);
    MakeImage(backdrop, {0, 0}, {2000, 4000}, Color::blue);
    auto* go = engine::GameObject::Create("Sign");
    auto* sign = go->AddComponent<ui::TextMesh>();
    sign->SetText("\xe2\x96\x88");
    sign->SetCharacterSize(2.0f);
    RenderFrame();
    Save("ui_text_mesh_over_canvas");
    const auto c = At(270, 480);
    EXPECT_GT(c.r, 150);
    EXPECT_GT(c.g, 150);
    EXPECT_GT(At(20, 20).b, 150);
}

} // namespace
} // namespace rendertest
