#include "UiFixture.h"

#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/ui/CanvasBatcher.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/support/AllocationCounter.h"

#include <memory>

namespace {

class CanvasBatcherTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        canvas = MakeCanvas("C");
        atlasA = MakeSprite();
        atlasB = MakeSprite();
    }
    static std::shared_ptr<ui::Sprite> MakeSprite() {
        auto s = std::make_shared<ui::Sprite>();
        s->texture = std::make_shared<engine::Texture2D>(64, 64);
        s->rect = {0, 0, 64, 64};
        return s;
    }
    ui::Image* MakeImage(std::string_view name, math::Vector2 at, math::Vector2 size,
                         std::shared_ptr<ui::Sprite> sprite, engine::Component* parent = nullptr) {
        auto* rt =
            MakeRect(name, parent ? parent : canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        auto* image = rt->gameObject()->AddComponent<ui::Image>();
        image->SetSprite(std::move(sprite));
        return image;
    }
    ui::Text* MakeText(std::string_view name, math::Vector2 at) {
        auto* rt = MakeRect(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 80});
        auto* text = rt->gameObject()->AddComponent<ui::Text>();
        text->SetText("42");
        text->SetAlignment(ui::TextAnchor::MiddleCenter);
        return text;
    }
    const ui::CanvasBatcher& Build() {
        ui::Canvas::ForceUpdateCanvases();
        batcher.Build(*canvas);
        return batcher;
    }

    ui::Canvas* canvas = nullptr;
    std::shared_ptr<ui::Sprite> atlasA, atlasB;
    ui::CanvasBatcher batcher;
};

// A list of rows, each an icon with a label: icons and labels interleave in the hierarchy but
// never overlap each other, so all icons share one draw and all labels another.
TEST_F(CanvasBatcherTest, InterleavedGraphicsThatDoNotOverlapShareDraws) {
    for (int row = 0; row < 10; ++row) {
        const float y = 800.0f - static_cast<float>(row) * 150.0f;
        MakeImage("Icon", {-300, y}, {100, 100}, atlasA);
        MakeText("Label", {0, y});
    }
    const auto& b = Build();
    EXPECT_EQ(b.graphicsDrawn(), 20);
    ASSERT_EQ(b.batches().size(), 2u);
    EXPECT_EQ(b.batches()[0].vertexCount, 10 * 4);
    EXPECT_EQ(b.batches()[1].vertexCount, 10 * 2 * 4);
}

// Overlap keeps the order: a label on a panel under another panel of the panel's atlas needs
// three draws; moving the top panel away lets the two panels share one.
TEST_F(CanvasBatcherTest, OverlapsKeepTheirOrder) {
    MakeImage("Panel", {0, 0}, {400, 400}, atlasA);
    MakeText("Label", {0, 0});
    ui::Image* top = MakeImage("TopPanel", {50, 0}, {200, 200}, atlasA);
    EXPECT_EQ(Build().batches().size(), 3u);
    top->rectTransform()->SetAnchoredPosition({0, 600});
    const auto& b = Build();
    ASSERT_EQ(b.batches().size(), 2u);
    EXPECT_EQ(b.batches()[0].vertexCount, 8); // both panels first, then the label over the first
    // A different texture does not join even when nothing overlaps.
    MakeImage("Other", {0, -700}, {100, 100}, atlasB);
    EXPECT_EQ(Build().batches().size(), 3u);
}

TEST_F(CanvasBatcherTest, VerticesAreScreenPixelsWithGroupAlphaAndTint) {
    auto* panel = MakeRect("Group", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    ui::Image* image = MakeImage("I", {0, 0}, {100, 100}, atlasA, panel);
    image->SetColor({1, 0, 0, 1});
    image->SetTint({0.5f, 1, 1, 1});
    const auto& b = Build();
    ASSERT_EQ(b.vertices().size(), 4u);
    EXPECT_TRUE(b.screenSpace());
    EXPECT_EQ(b.vertices()[0].position, (math::Vector3{490, 910, 0}));
    EXPECT_EQ(b.vertices()[2].position, (math::Vector3{590, 1010, 0}));
    EXPECT_EQ(b.vertices()[0].color, (math::Color32{128, 0, 0, 128}));
    EXPECT_EQ(b.batches()[0].material->mainTexture.get(), atlasA->texture.get());
    EXPECT_EQ(b.batches()[0].material->shaderName(), "UI");
}

TEST_F(CanvasBatcherTest, RectMaskCutsGeometryAndDropsWhatIsOutside) {
    auto* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->gameObject()->AddComponent<ui::RectMask2D>();
    MakeImage("Half", {100, 0}, {200, 100}, atlasA, view); // x 0 .. 200 around the centre: half shown
    MakeImage("Out", {0, 500}, {100, 100}, atlasA, view);
    const auto& b = Build();
    EXPECT_EQ(b.graphicsDrawn(), 1);
    ASSERT_FALSE(b.vertices().empty());
    float maxX = -1e9f, minU = 1e9f, maxU = -1e9f;
    for (const auto& v : b.vertices()) {
        maxX = std::max(maxX, v.position.x);
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(maxX, 540 + 100, 1e-3f);
    // Texture coordinates are cut with the geometry: the shown half samples half the sprite.
    EXPECT_NEAR(minU, 0.0f, 1e-5f);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
}

TEST_F(CanvasBatcherTest, SteadyBuildsAllocateNothing) {
    for (int i = 0; i < 30; ++i) {
        MakeImage("I", {static_cast<float>(i * 20 - 300), 0}, {50, 50}, i % 2 ? atlasA : atlasB);
        MakeText("T", {0, static_cast<float>(i * 40 - 600)});
    }
    Build();
    Build();
    support::AllocationScope layout;
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(layout.count(), 0u);
    support::AllocationScope batching;
    batcher.Build(*canvas);
    EXPECT_EQ(batching.count(), 0u);
}

} // namespace
