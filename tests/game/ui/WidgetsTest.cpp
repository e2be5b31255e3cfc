/*
 * Exercises a multi-click trigger, a rotating transform and a scrolling list that reuses its item
 * objects. Time passes only through the frames a test runs, so click gaps and angles can be
 * computed exactly. The list fixture builds a view, a content rect and an item template, then
 * binds callbacks that record each show and hide. List tests move the content by hand and call
 * UpdateItems, then compare the visible indices, the order of callbacks and the number of items
 * created.
 */
#include "game/core/GameLogicException.h"
#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "game/ui/widgets/TransformRotate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Gallery");
    }
    void TearDown() override { engine::Runtime::Reset(); }
};

// The count goes 1, then 0 on the late click, which drops the old count without becoming a first
// click itself. The next click gives 1, and the one 0.2 s after it fires and returns the count to
// 0.
TEST_F(WidgetsTest, MultiClickFiresOnTheSecondQuickClickAndALateClickStartsNoCount) {
    auto* invoker = engine::GameObject::Create("Secret")->AddComponent<Game::UI::MultiClickInvoker>();
    int fired = 0;
    invoker->OnClick().AddListener([&] { ++fired; });

    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 1);
    engine::PlayerLoop::RunFrames(3, 0.5f); // 1.5 s later: too late
    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 0);
    engine::PlayerLoop::RunFrame(0.2f);
    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 1);
    EXPECT_EQ(fired, 0);
    engine::PlayerLoop::RunFrame(0.2f);
    invoker->HandleClick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(invoker->ClickCount(), 0);

    // Just inside the interval still counts; fewer than two clicks can never fire.
    invoker->HandleClick();
    // Three frames of 0.33 s make 0.99 s, which still counts, while the 1.5 s above did not; the
    // limit lies between the two.
    engine::PlayerLoop::RunFrames(3, 0.33f);
    invoker->HandleClick();
    EXPECT_EQ(fired, 2);
    invoker->validClickTimes = 1;
    // All five clicks fall in the same frame, so the time limit cannot be what holds the event
    // back.
    for (int i = 0; i < 5; ++i)
        invoker->HandleClick();
    EXPECT_EQ(fired, 2);
}

TEST_F(WidgetsTest, RotateTurnsAboutItsOwnAxisInScaledTime) {
    auto* spinner = engine::GameObject::Create("Spinner")->AddComponent<Game::UI::TransformRotate>();
    spinner->rotateSpeed = 90.0f;
    engine::PlayerLoop::RunFrame(0.0f); // starts
    // Ten frames of 0.1 s make one second, so 90 degrees per second gives 90 degrees about z and
    // none about x.
    engine::PlayerLoop::RunFrames(10, 0.1f);
    const math::Vector3 euler = spinner->transform()->localEulerAngles();
    EXPECT_NEAR(euler.z, 90.0f, 0.01f);
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);

    auto* random = engine::GameObject::Create("Random");
    // Inactive while the fields are set, because the starting angle is chosen on activation; no
    // frame runs before it is read.
    random->SetActive(false);
    auto* rotate = random->AddComponent<Game::UI::TransformRotate>();
    rotate->randomInitialRotation = true;
    rotate->rotateSpeed = 0.0f;
    random->SetActive(true);
    const float z = random->transform()->localEulerAngles().z;
    // Checks only the range, since the angle itself is random; with a speed of zero nothing else
    // turns the object.
    EXPECT_GE(z, 0.0f);
    EXPECT_LT(z, 360.0f);
}

} // namespace

namespace {

// A list item: its root rect transform and the data index it last showed.
class NumberItem final : public engine::Behaviour, public Game::UI::ScrollListEnhancement::IItem {
public:
    NumberItem() = default;
    // Copies only the behaviour part, so a copy starts with shown at -1 instead of taking over the
    // index of its source.
    NumberItem(const NumberItem& other) : engine::Behaviour(other) {}
    ui::RectTransform* RootRectTransform() const override { return GetComponent<ui::RectTransform>(); }
    int shown = -1;
};

class ScrollListTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto* viewObject = engine::GameObject::Create("View");
        view = viewObject->AddComponent<ui::RectTransform>();
        view->SetSizeDelta({400.0f, 300.0f});
        auto* contentObject = engine::GameObject::Create("Content", viewObject->transform());
        content = contentObject->AddComponent<ui::RectTransform>();
        // Anchors and pivot at the top left make item positions count down from zero: the item at
        // index i stands at y = -110 * i, from 100 of height plus 10 of space.
        content->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 1.0f});
        auto* itemObject = engine::GameObject::Create("Item", contentObject->transform());
        auto* itemRect = itemObject->AddComponent<ui::RectTransform>();
        itemRect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        itemRect->SetPivot({0.0f, 1.0f});
        itemObject->AddComponent<NumberItem>();

        auto* listObject = engine::GameObject::Create("List");
        // The list must have its size, rects and template before it is activated.
        listObject->SetActive(false);
        list = listObject->AddComponent<Game::UI::ScrollListEnhancement>();
        list->itemSize = {400.0f, 100.0f};
        list->space = 10.0f;
        list->scrollViewRoot = view;
        list->scrollContentRoot = content;
        list->listTemplateRectTransform = itemRect;
        listObject->SetActive(true);
        // Bound before any test calls RefreshItemCount, so the first items made are already
        // counted and logged. The lambdas hold the fixture, which outlives the list because
        // TearDown resets the runtime.
        list->BindCallback([this](Game::UI::ScrollListEnhancement::IItem*) { ++created; },
                           [this](Game::UI::ScrollListEnhancement::IItem* item, int index) {
                               static_cast<NumberItem*>(item)->shown = index;
                               log.push_back("show " + std::to_string(index));
                           },
                           [this](Game::UI::ScrollListEnhancement::IItem*, int index) {
                               log.push_back("hide " + std::to_string(index));
                           });
    }

    // Gives the indices in the order the list keeps its visible items, so the tests check order as
    // well as content.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (auto* item : list->AllItems())
            out.push_back(static_cast<NumberItem*>(item)->shown);
        return out;
    }

    ui::RectTransform* view = nullptr;
    ui::RectTransform* content = nullptr;
    Game::UI::ScrollListEnhancement* list = nullptr;
    int created = 0;
    std::vector<std::string> log;
};

TEST_F(ScrollListTest, ShowsOnlyTheItemsInViewAndRecyclesThemWhileScrolling) {
    EXPECT_FALSE(list->listTemplateRectTransform->gameObject()->activeSelf());
    list->RefreshItemCount(100);
    // A hundred items have only 99 gaps between them, which gives 10990.
    EXPECT_FLOAT_EQ(content->rect().height, 100.0f * 100.0f + 10.0f * 99.0f);
    EXPECT_FLOAT_EQ(content->rect().width, 400.0f);
    // The window's last index is rounded up, so one item past the bottom edge is ready.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));

    // Moving the content up by 550 passes five steps of 110, so the window starts at 5; its bottom
    // edge, 850 / 110 = 7.7, rounds up to 8.
    content->SetAnchoredPosition({0.0f, 550.0f});
    log.clear();
    list->UpdateItems();
    EXPECT_EQ(Shown(), (std::vector<int>{5, 6, 7, 8}));
    // The two windows share no index, and all hides come before the shows, so the four freed items
    // can serve again and created stays at 4.
    EXPECT_EQ(log, (std::vector<std::string>{"hide 0", "hide 1", "hide 2", "hide 3", "show 5", "show 6",
                                             "show 7", "show 8"}));
    EXPECT_EQ(created, 4);
    // Each item stands at its data index's place.
    EXPECT_FLOAT_EQ(
        static_cast<NumberItem*>(list->GetVisibleItem(1))->RootRectTransform()->anchoredPosition().y,
        -660.0f);

    // Back by one item: one new item first, one hidden at the end, nothing newly made.
    content->SetAnchoredPosition({0.0f, 440.0f});
    log.clear();
    list->UpdateItems();
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7}));
    // Items 5 to 7 stay in view and get no callback; item 8 is released before 4 is shown, so its
    // object can be reused.
    EXPECT_EQ(log, (std::vector<std::string>{"hide 8", "show 4"}));
    EXPECT_EQ(created, 4);
    EXPECT_EQ(list->CurrentItemStartIndex(), 4);

    // A far jump back shows exactly the new window.
    content->SetAnchoredPosition({0.0f, 0.0f});
    list->UpdateItems();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(created, 4);
    // An empty pool means all four objects are in use, with none left over from the jump.
    EXPECT_EQ(list->PooledCount(), 0);

    // No items: everything shown is hidden, nothing shown.
    log.clear();
    list->RefreshItemCount(0);
    EXPECT_TRUE(list->AllItems().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"hide 0", "hide 1", "hide 2", "hide 3"}));
    EXPECT_EQ(list->PooledCount(), 4);
    std::vector<NumberItem*> items;
    // The flag takes in inactive objects; without it nothing would be found, as all five are
    // switched off.
    content->gameObject()->GetComponentsInChildren(items, true);
    EXPECT_EQ(items.size(), 5u); // the four made and the template
    for (NumberItem* item : items)
        EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(ScrollListTest, HorizontalListAndForcedShowCountPositions) {
    // Changed after activation but before the first refresh, which must work from the new values.
    list->layout = Game::UI::ScrollListEnhancement::Layout::LeftToRight;
    list->itemSize = {100.0f, 300.0f};
    list->padding.left = 20.0f;
    list->RefreshItemCount(10);
    // Left padding, ten items of 100 and nine gaps of 10 add up to 1110.
    EXPECT_FLOAT_EQ(content->rect().width, 20.0f + 1000.0f + 90.0f);
    EXPECT_FLOAT_EQ(content->rect().height, 300.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Scrolling right moves the content to negative x. Less the padding, (240 - 20) / 110 = 2 is
    // the first index and (640 - 20) / 110 = 5.6 rounds up to 6.
    content->SetAnchoredPosition({-240.0f, 0.0f});
    list->UpdateItems();
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6}));
    // The argument is a position in the window, not a data index: position 0 holds item 2, at 20 +
    // 2 * 110 = 240. Five items are visible, so position 5 yields null.
    EXPECT_FLOAT_EQ(list->GetVisibleItem(0)->RootRectTransform()->anchoredPosition().x, 240.0f);
    EXPECT_EQ(list->GetVisibleItem(5), nullptr);
    // The forced call passes window positions to the show callback, so the items report 0 to 4
    // although the content has not moved.
    list->ForceCallItemShow();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ScrollListTest, RefusesATemplateWithoutItemAndAnUnknownLayout) {
    auto* bare = engine::GameObject::Create("Bare", content->transform());
    // Has a rect transform but no IItem, so the refresh must throw and name the object.
    list->listTemplateRectTransform = bare->AddComponent<ui::RectTransform>();
    try {
        list->RefreshItemCount(3);
        ADD_FAILURE() << "no error";
    } catch (const Game::GameLogicException& error) {
        EXPECT_STREQ(error.what(), "game object Bare have no component: IItem");
    }
    // A value outside the enum. The template is still the unusable one, so getting this message
    // shows that the layout is rejected before the missing item is reported.
    list->layout = static_cast<Game::UI::ScrollListEnhancement::Layout>(7);
    try {
        list->RefreshItemCount(3);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "不支持的layout 7");
    }
}

} // namespace
