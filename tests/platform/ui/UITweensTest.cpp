/*
 * Runs UI tweens through the player loop at a fixed step of 0.1 seconds and reads the results back
 * from the components' getters. A test starts tweens, advances a few frames, then compares values
 * or the number of active tweens. The tween system has to be installed before the first one is
 * started, which the fixture does once the base set-up is complete.
 */
#include "UiFixture.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"

namespace uitest {
namespace {

using tween::Ease;

class UITweens : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        tween::Tweens::Install();
    }
    static void Frames(int n) { engine::PlayerLoop::RunFrames(n, 0.1f); }
};

TEST_F(UITweens, AnchoredPositionSizeFillColourAndAlphaMoveThroughTheSetters) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::RectTransform* rt =
        MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = rt->gameObject()->AddComponent<ui::Image>();
    image->SetType(ui::Image::Type::Filled);
    auto* group = rt->gameObject()->AddComponent<ui::CanvasGroup>();
    ui::DOAnchorPos(rt, {200, -100}, 1.0f).SetEase(Ease::Linear);
    ui::DOSizeDelta(rt, {300, 50}, 1.0f).SetEase(Ease::Linear);
    ui::DOFillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    ui::DOColor(image, math::Color{1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    ui::DOFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Five frames are 0.5 of the 1 second, and linear easing makes each value the exact midpoint:
    // size goes from (100, 100) towards (300, 50) and reads (200, 75).
    Frames(5);
    EXPECT_NEAR(rt->anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, -50.0f, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, 200.0f, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().y, 75.0f, 1e-3f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->color().g, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    // The layout follows: the rectangle's shape is the tweened size.
    const math::Rect r = WorldRect(rt);
    // The ratio is compared because a uniform canvas scale cancels out, so the check holds at any
    // screen size.
    EXPECT_NEAR(r.width / r.height, 200.0f / 75.0f, 1e-3f);
    // Only the fill and colour tweens target the image; those on the rectangle and the group are
    // not counted.
    EXPECT_EQ(tween::Tweens::Kill(image), 2);
    ui::DOFade(image, 0.25f, 0.5f);
    // This fade lasts exactly these five frames, so it ends on its target whatever the default
    // easing is.
    Frames(5);
    EXPECT_NEAR(image->color().a, 0.25f, 1e-4f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f); // killed where it stood
}

TEST_F(UITweens, ADestroyedElementStopsItsTweens) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::RectTransform* rt = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui::DOAnchorPos(rt, {10, 10}, 1.0f);
    // A null target yields an inactive handle, not a crash, and adds nothing to the active count
    // checked at the end.
    EXPECT_EQ(ui::DOFillAmount(nullptr, 1.0f, 1.0f).IsActive(), false);
    Frames(2);
    engine::Object::Destroy(rt->gameObject());
    // In total 0.5 seconds of a 1 second tween have run, so a count of zero must come from the
    // destruction and not from the tween finishing.
    Frames(3);
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
}

} // namespace
} // namespace uitest
