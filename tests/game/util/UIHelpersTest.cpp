/*
 * Checks the alpha helper and how an event trigger passes events up the object tree. The second
 * fixture builds a view with a button below it, and their handlers append to one shared log, so
 * the order and origin of the calls can be compared as a list. Events are sent straight to the
 * button, and whatever the view logs has travelled upwards.
 */
#include "game/util/ExtensionUtility.h"
#include "game/util/PropagateEventTrigger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::Utility::PropagateEventTrigger;
using ui::EventTriggerType;

class UIHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("UI");
    }
    void TearDown() override { engine::Runtime::Reset(); }
};

TEST_F(UIHelpersTest, SetAlphaKeepsTheColourAndIgnoresNull) {
    auto* image = engine::GameObject::Create("Image")->AddComponent<ui::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Game::Utility::ExtensionUtility::SetAlpha(image, 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f);
    EXPECT_FLOAT_EQ(image->color().b, 0.6f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_NO_THROW(Game::Utility::ExtensionUtility::SetAlpha(nullptr, 0.5f));
}

// A scroll view (parent, with a trigger for downs and drags) holding a button (child, a
// propagating trigger with a click entry only).
class PropagateTest : public UIHelpersTest {
protected:
    void SetUp() override {
        // The base setup has to run first, because it resets the runtime and creates the scene
        // these objects go into.
        UIHelpersTest::SetUp();
        auto* viewObject = engine::GameObject::Create("View");
        view = viewObject->AddComponent<ui::EventTrigger>();
        // The handlers capture the fixture, which outlives them because the teardown resets the
        // runtime before the fixture is destroyed.
        view->AddEntry(EventTriggerType::PointerDown,
                       [this](ui::BaseEventData&) { log.push_back("view.down"); });
        view->AddEntry(EventTriggerType::Drag, [this](ui::BaseEventData&) { log.push_back("view.drag"); });
        auto* buttonObject = engine::GameObject::Create("Button", viewObject->transform());
        button = buttonObject->AddComponent<PropagateEventTrigger>();
        button->AddEntry(EventTriggerType::PointerClick,
                         [this](ui::BaseEventData&) { log.push_back("button.click"); });
    }
    void Send(EventTriggerType type) {
        // Each event gets fresh data, so nothing carries over from one send to the next.
        ui::PointerEventData data;
        ui::ExecuteEvents::Execute(button->gameObject(), data, type);
    }

    ui::EventTrigger* view = nullptr;
    PropagateEventTrigger* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(PropagateTest, HandlesItsOwnKindsAndPassesTheOthersToTheParents) {
    Send(EventTriggerType::PointerClick);
    Send(EventTriggerType::PointerDown);
    Send(EventTriggerType::Drag);
    Send(EventTriggerType::PointerUp); // nobody above takes it
    EXPECT_EQ(log, (std::vector<std::string>{"button.click", "view.down", "view.drag"}));
}

TEST_F(PropagateTest, StopAllPropagationKeepsEverythingHere) {
    button->isStopAllEventPropagate = true;
    Send(EventTriggerType::PointerDown);
    Send(EventTriggerType::PointerClick);
    // The click still reaches the button's own entry, while the press, for which it has none, is
    // dropped and does not reach the view.
    EXPECT_EQ(log, std::vector<std::string>{"button.click"});
}

TEST_F(PropagateTest, PassesOverAParentWithoutAHandlerToTheNextOneUp) {
    auto* middle = engine::GameObject::Create("Middle", view->transform());
    // The chain is now View, Middle, Button, and Middle has no trigger, so the search for a
    // handler must not end at the direct parent.
    button->transform()->SetParent(middle->transform());
    Send(EventTriggerType::PointerDown);
    EXPECT_EQ(log, std::vector<std::string>{"view.down"});
}

} // namespace
