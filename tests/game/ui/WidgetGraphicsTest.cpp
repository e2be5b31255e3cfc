/*
 * Exercises UI widgets that recolour texts, build meshes, take hits, fit a notched screen and
 * slide a panel. Each test builds a small scene on static engine state, so the base fixture resets
 * the runtime before and after and installs the tween system. Widgets that read their fields on
 * activation are added to inactive objects, configured and then switched on. The panel fixture
 * adds a parent with two markers and advances time by hand in equal frames, so the progress of a
 * slide follows from the frame count.
 */
#include "game/ui/widgets/EmptyButton.h"
#include "game/ui/widgets/ImageWithUV2.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "game/ui/widgets/RectTransformNotchAdapter.h"
#include "game/ui/widgets/UIGrayHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIVertex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WidgetGraphicsTest : public ::testing::Test {
protected:
    // The reset comes first because the runtime is static and could still hold objects from
    // another test.
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Gallery");
        tween::Tweens::Install();
    }
    void TearDown() override {
        // Goes in the reverse order of the setup, so the tweens are dropped before the objects
        // they may be moving.
        tween::Tweens::Reset();
        engine::Runtime::Reset();
    }
};

TEST_F(WidgetGraphicsTest, GrayHandlerGraysTextsToTheirLuminanceAndRestoresThemExactly) {
    auto* object = engine::GameObject::Create("Row");
    // Stays inactive until the list of texts is filled, because the handler records colours on
    // activation and would otherwise find an empty list.
    object->SetActive(false);
    auto* red = engine::GameObject::Create("Red", object->transform())->AddComponent<ui::Text>();
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    auto* tinted = engine::GameObject::Create("Tinted", object->transform())->AddComponent<ui::Text>();
    const math::Color tint{0.2f, 0.6f, 0.9f, 0.5f};
    tinted->SetColor(tint);
    auto* handler = object->AddComponent<Game::UI::UIGrayHandler>();
    handler->texts = {red, tinted};
    object->SetActive(true); // remembers the colours

    handler->SetGray(true);
    // Pure red keeps only the red weight, 0.299 * 1, in all three channels, while alpha is left
    // alone.
    EXPECT_NEAR(red->color().r, 0.299f, 1e-6f);
    EXPECT_NEAR(red->color().g, 0.299f, 1e-6f);
    EXPECT_NEAR(red->color().b, 0.299f, 1e-6f);
    EXPECT_FLOAT_EQ(red->color().a, 1.0f);
    // Works out to 0.0598 + 0.3522 + 0.1026 = 0.5146; the half-transparent alpha must survive the
    // graying.
    const float l = 0.299f * 0.2f + 0.587f * 0.6f + 0.114f * 0.9f;
    EXPECT_NEAR(tinted->color().g, l, 1e-6f);
    EXPECT_FLOAT_EQ(tinted->color().a, 0.5f);

    handler->SetGray(false);
    // Compared exactly, without a tolerance: gray has lost the hue, so the old colour can only
    // come from the remembered copy.
    EXPECT_EQ(red->color(), math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(tinted->color(), tint);
}

TEST_F(WidgetGraphicsTest, ImageWithUV2SpansTheQuadInTheSecondChannel) {
    auto* object = engine::GameObject::Create("Glow");
    object->AddComponent<ui::RectTransform>()->SetSizeDelta({200.0f, 50.0f});
    auto* image = object->AddComponent<Game::UI::ImageWithUV2>();
    const ui::VertexHelper& mesh = image->mesh();
    // Fatal on purpose, since the loop below indexes four vertices and would read past the end of
    // a shorter mesh.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The order matters: corners run from (0, 1) through (0, 0) and (1, 0) to (1, 1), and the
    // unused z and w must be zero.
    const std::vector<math::Vector4> expected = {{0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.vertices[i].uv1.x, expected[i].x) << i;
        EXPECT_EQ(mesh.vertices[i].uv1.y, expected[i].y) << i;
        EXPECT_EQ(mesh.vertices[i].uv1.z, 0.0f);
        EXPECT_EQ(mesh.vertices[i].uv1.w, 0.0f);
    }
}

TEST_F(WidgetGraphicsTest, EmptyButtonDrawsNothingButIsStillHit) {
    auto* object = engine::GameObject::Create("Hidden");
    object->AddComponent<ui::RectTransform>()->SetSizeDelta({100.0f, 100.0f});
    auto* button = object->AddComponent<Game::UI::EmptyButton>();
    // An empty mesh must not take the button out of hit testing: it remains a raycast target and
    // accepts a point.
    EXPECT_TRUE(button->mesh().vertices.empty());
    EXPECT_TRUE(button->raycastTarget());
    EXPECT_TRUE(button->IsRaycastLocationValid({10.0f, 10.0f}));
}

TEST_F(WidgetGraphicsTest, NotchAdapterInsetsTopAndBottomOnlyOnANotchedScreen) {
    // Returns the panel still inactive, so each case can set up the screen before activation makes
    // the adapter read it.
    auto makePanel = [] {
        auto* object = engine::GameObject::Create("Safe");
        object->SetActive(false);
        auto* rect = object->AddComponent<ui::RectTransform>();
        rect->SetSizeDelta({1080.0f, 2400.0f});
        object->AddComponent<Game::UI::RectTransformNotchAdapter>();
        return rect;
    };
    engine::Screen::SetSize(1080, 2400);
    // No safe area has been set apart from the screen size, so the adapter must leave the centred
    // anchors and the fixed size as they were.
    auto* plain = makePanel();
    plain->gameObject()->SetActive(true);
    EXPECT_EQ(plain->anchorMin(), math::Vector2(0.5f, 0.5f));
    EXPECT_EQ(plain->sizeDelta(), math::Vector2(1080.0f, 2400.0f));

    // A notch of 100 px at the top and a 60 px home bar at the bottom.
    engine::Screen::SetSafeArea(math::Rect(0.0f, 60.0f, 1080.0f, 2240.0f));
    auto* notched = makePanel();
    notched->gameObject()->SetActive(true);
    // The anchors now stretch over the whole parent, which turns the offsets into plain insets
    // from its edges.
    EXPECT_EQ(notched->anchorMin(), math::Vector2(0.0f, 0.0f));
    EXPECT_EQ(notched->anchorMax(), math::Vector2(1.0f, 1.0f));
    // The safe area runs from y = 60 to 60 + 2240 = 2300, leaving 2400 - 2300 = 100 at the top;
    // the top inset is negative because it points down from the upper anchor.
    EXPECT_FLOAT_EQ(notched->offsetMin().y, 60.0f);
    EXPECT_FLOAT_EQ(notched->offsetMax().y, -100.0f);
    EXPECT_FLOAT_EQ(notched->offsetMin().x, 0.0f);
    EXPECT_FLOAT_EQ(notched->offsetMax().x, 0.0f);
    // Screen values are static too; a failed EXPECT does not leave the test, so this line is still
    // reached.
    engine::Screen::Reset();
}

// A panel under a parent with two marker points: outside at x = -500, inside at x = 0.
class PanelTest : public WidgetGraphicsTest {
protected:
    void SetUp() override {
        WidgetGraphicsTest::SetUp();
        auto* parent = engine::GameObject::Create("Screen");
        parent->AddComponent<ui::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
        parent->AddComponent<ui::Canvas>();
        auto* outside =
            engine::GameObject::Create("Outside", parent->transform())->AddComponent<ui::RectTransform>();
        outside->SetAnchoredPosition({-500.0f, 0.0f});
        auto* inside =
            engine::GameObject::Create("Inside", parent->transform())->AddComponent<ui::RectTransform>();
        root = engine::GameObject::Create("Panel", parent->transform())->AddComponent<ui::RectTransform>();
        panel = parent->AddComponent<Game::UI::MoveInAndOutPanel>();
        panel->rootTransform = root;
        panel->insidePoint = inside;
        panel->outsidePoint = outside;
        panel->moveInTime = 0.5f;
        panel->moveOutTime = 0.5f;
        // A frame of zero length lets the components start without using up any slide time.
        engine::PlayerLoop::RunFrame(0.0f);
    }
    // Frames with the canvas re-laid after each, as the renderer does: the layout must keep the
    // panel where the slide put it.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // At 0.05 s a frame, a slide of 0.5 s needs ten frames.
            engine::PlayerLoop::RunFrame(0.05f);
            ui::Canvas::ForceUpdateCanvases();
        }
    }

    ui::RectTransform* root = nullptr;
    Game::UI::MoveInAndOutPanel* panel = nullptr;
};

TEST_F(PanelTest, MovesInFromOutsideThenOutAndReportsWhenDone) {
    std::vector<std::string> done;
    panel->MoveIn([&] { done.push_back("in"); });
    EXPECT_TRUE(panel->IsMoving());
    // No frame has run yet, so MoveIn itself must place the panel at the outside point.
    EXPECT_FLOAT_EQ(root->transform()->localPosition().x, -500.0f);
    // Five frames are 0.25 s, half of the slide, so the panel must be strictly between the two
    // points.
    Frames(5);
    EXPECT_GT(root->transform()->localPosition().x, -500.0f);
    EXPECT_LT(root->transform()->localPosition().x, 0.0f);
    // Twelve frames in total make 0.6 s, past the 0.5 s slide, so the end position and the
    // callback are both due.
    Frames(7);
    EXPECT_NEAR(root->transform()->localPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(done, std::vector<std::string>{"in"});
    EXPECT_FALSE(panel->IsMoving());

    panel->MoveOut([&] { done.push_back("out"); });
    Frames(12);
    EXPECT_NEAR(root->anchoredPosition().x, -500.0f, 1e-3f);
    EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));
}

TEST_F(PanelTest, ANewMoveStopsTheOneUnderWayWhoseCallbackNeverRuns) {
    std::vector<std::string> done;
    panel->MoveIn([&] { done.push_back("in"); });
    Frames(3);
    // Interrupts the first move after 0.15 s of its 0.5 s; the 0.75 s that follow would be enough
    // for a leftover "in" callback to show up.
    panel->MoveOut([&] { done.push_back("out"); });
    Frames(15);
    EXPECT_EQ(done, std::vector<std::string>{"out"});
    EXPECT_NEAR(root->anchoredPosition().x, -500.0f, 1e-3f);

    panel->MoveIn([&] { done.push_back("in again"); });
    panel->gameObject()->SetActive(false); // routines stop with the object; the flag clears
    EXPECT_FALSE(panel->IsMoving());
}

} // namespace
