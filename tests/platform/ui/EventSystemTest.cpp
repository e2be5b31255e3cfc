/*
 * Feeds pointer events into the UI event system and checks which objects they reach. The tests lay
 * out images and buttons on a 1080 by 1920 screen, so an element at the middle of a full-screen
 * canvas is hit at (540, 960) and one placed at {-200, 0} is hit at x 340. Events usually go
 * straight to the event system after a forced layout; a few tests run whole frames instead, so
 * that the player loop does that work. Outcomes are read from click counters and string logs that
 * the callbacks reach by pointer or reference, or from the tint of a button's graphic.
 */
#include "UiFixture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"

#include <string>
#include <vector>

namespace {

using engine::PointerEvent;
using engine::PointerEventType;
using ui::EventTriggerType;

// Every event an object receives, as "object:event", in one shared log.
class Recorder final : public engine::Behaviour,
                       public ui::IPointerEnterHandler,
                       public ui::IPointerExitHandler,
                       public ui::IPointerDownHandler,
                       public ui::IPointerUpHandler,
                       public ui::IPointerClickHandler {
public:
    // The log is borrowed, so it has to stay alive for as long as events can reach this component.
    // Giving several recorders the same log yields one order of delivery across objects.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(ui::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(ui::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(ui::PointerEventData&) override { Add("down"); }
    void OnPointerUp(ui::PointerEventData&) override { Add("up"); }
    void OnPointerClick(ui::PointerEventData&) override { Add("click"); }

private:
    // The name is read when the event arrives, giving entries such as "Left:down". Appending keeps
    // delivery order, which the tests compare exactly.
    void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* log_;
};

class EventSystemTest : public uitest::UiTest {
protected:
    // The base set-up has to run before anything is created here. The screen size is fixed because
    // every pixel coordinate in the tests is worked out from it.
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        es = engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }

    // Anchors and pivot are all at the middle, so position is the offset from the parent's centre
    // to the image's centre, with y pointing up: {0, 300} on a full-screen canvas is centred on
    // pixel (540, 1260).
    ui::Image* MakeImage(std::string_view name, engine::Component* parent, math::Vector2 position,
                         math::Vector2 size) {
        auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->gameObject()->AddComponent<ui::Image>();
    }
    // The counter is captured as a pointer and must outlive the button's last click. The image is
    // added before the button, and nothing here assigns a target graphic, yet the tint test
    // expects the button to have one.
    ui::Button* MakeButton(std::string_view name, engine::Component* parent, math::Vector2 position,
                           math::Vector2 size, int* clicks) {
        ui::Image* image = MakeImage(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<ui::Button>();
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // No frame runs between these events, so the layout is brought up to date by hand first.
    // Without that, objects created or moved since the last update could be hit-tested with old
    // rectangles.
    void Send(PointerEventType type, float x, float y, int id = 0) {
        ui::Canvas::ForceUpdateCanvases();
        es->ProcessPointerEvent(PointerEvent{type, id, {x, y}});
    }
    void Tap(float x, float y) {
        Send(PointerEventType::Down, x, y);
        Send(PointerEventType::Up, x, y);
    }
    // Queries the static raycast without sending an event, so no press or hover state changes. The
    // order of the hits is kept, because the tests check order as well as membership.
    std::vector<std::string> HitNames(float x, float y) {
        ui::Canvas::ForceUpdateCanvases();
        std::vector<ui::RaycastResult> hits;
        ui::EventSystem::RaycastAll({x, y}, hits);
        std::vector<std::string> names;
        for (const auto& h : hits)
            names.push_back(h.gameObject->name());
        return names;
    }

    ui::EventSystem* es = nullptr;
};

// Two overlay canvases and a nested canvas that sorts on its own: hits come topmost first, by
// canvas order, then by draw order inside a canvas.
TEST_F(EventSystemTest, RaycastsComeInDrawOrderTopmostFirst) {
    ui::Canvas* back = MakeCanvas("BackCanvas", 0.0f, 0);
    ui::Canvas* front = MakeCanvas("FrontCanvas", 0.0f, 10);
    MakeImage("Background", back, {0, 0}, {1080, 1920});
    MakeImage("Back", back, {0, 0}, {400, 400});
    MakeImage("Front", front, {0, 0}, {300, 300});
    auto* nestedGo = engine::GameObject::Create("NestedCanvas", front->transform());
    // Stretched anchors with a zero size delta make the nested canvas cover its parent, so its
    // children are still centred on (540, 960).
    nestedGo->AddComponent<ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    nestedGo->GetComponent<ui::RectTransform>()->SetSizeDelta({0, 0});
    auto* nested = nestedGo->AddComponent<ui::Canvas>();
    nested->SetOverrideSorting(true);
    // The order of -5 puts this canvas below BackCanvas at 0, although its parent sits at 10. That
    // is why "Nested" is expected last, even behind the full-screen background.
    nested->SetSortingOrder(-5);
    MakeImage("Nested", nested, {0, 0}, {200, 200});
    // Without overriding, a nested canvas draws inside its parent's order.
    auto* inlineGo = engine::GameObject::Create("InlineCanvas", front->transform());
    inlineGo->AddComponent<ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    inlineGo->GetComponent<ui::RectTransform>()->SetSizeDelta({0, 0});
    inlineGo->AddComponent<ui::Canvas>();
    MakeImage("Inline", inlineGo->GetComponent<ui::Canvas>(), {0, 0}, {100, 100});

    EXPECT_EQ(HitNames(540, 960),
              (std::vector<std::string>{"Inline", "Front", "Back", "Background", "Nested"}));
    // 180 pixels right of centre is outside Front, which reaches 150, but inside Back, which
    // reaches 200. Near the corner at (10, 10) just the full-screen background is left.
    EXPECT_EQ(HitNames(540 + 180, 960), (std::vector<std::string>{"Back", "Background"}));
    EXPECT_EQ(HitNames(10, 10), (std::vector<std::string>{"Background"}));

    // A graphic that is not a raycast target lets the pointer through.
    front->transform()->Find("Front")->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // An offset of 120 is inside Front (150) but outside Nested (100) and Inline (50), so the
    // raycast flag on Front alone decides this result.
    EXPECT_EQ(HitNames(540 + 120, 960), (std::vector<std::string>{"Back", "Background"}));
}

TEST_F(EventSystemTest, ClickGoesToTheTopmostButtonOnly) {
    ui::Canvas* back = MakeCanvas("BackCanvas", 0.0f, 0);
    ui::Canvas* front = MakeCanvas("FrontCanvas", 0.0f, 10);
    int backClicks = 0, frontClicks = 0;
    MakeButton("Back", back, {0, 0}, {400, 400}, &backClicks);
    MakeButton("Front", front, {0, 0}, {300, 300}, &frontClicks);
    // Both buttons contain the centre. Once Front takes the tap it must not be passed on to Back,
    // so the lower counter is checked too.
    Tap(540, 960);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Tap(540 + 180, 960); // outside Front, inside Back
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    ui::Canvas* back = MakeCanvas("BackCanvas", 0.0f, 0);
    ui::Canvas* front = MakeCanvas("FrontCanvas", 0.0f, 10);
    int backClicks = 0, frontClicks = 0;
    MakeButton("Back", back, {0, 0}, {400, 400}, &backClicks);
    auto* panel = MakeRect("Panel", front, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = panel->gameObject()->AddComponent<ui::CanvasGroup>();
    MakeButton("Front", panel, {0, 0}, {300, 300}, &frontClicks);

    // The group sits on the panel above the button. Switching its blocking off takes the button
    // out of the hit test, and the tap falls through the whole front canvas to Back.
    group->blocksRaycasts = false;
    Tap(540, 960);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);

    // Blocking again, but not interactable: the front button takes the press and ignores it.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap(540, 960);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);

    // An inner group that ignores its parents restores interaction below it.
    auto* inner = panel->transform()->Find("Front")->gameObject()->AddComponent<ui::CanvasGroup>();
    // The panel's group is still not interactable. Ignoring parents cuts that setting off, so the
    // button follows its own group, which was left at its defaults.
    inner->ignoreParentGroups = true;
    Tap(540, 960);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, PressEnterExitAndClickReachTheRightObjects) {
    std::vector<std::string> log;
    ui::Canvas* canvas = MakeCanvas("C");
    ui::Image* left = MakeImage("Left", canvas, {-200, 0}, {300, 300});
    ui::Image* right = MakeImage("Right", canvas, {200, 0}, {300, 300});
    left->gameObject()->AddComponent<Recorder>(&log);
    right->gameObject()->AddComponent<Recorder>(&log);

    // Left spans x 190 to 490 and Right spans 590 to 890, so 340 and 740 are their centres and the
    // two never overlap.
    Send(PointerEventType::Down, 340, 960);
    Send(PointerEventType::Up, 340, 960);
    // The press produces the enter as well, since no move came before it. The exit after the click
    // shows that lifting the pointer also ends its hover.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Left:enter", "Left:down", "Left:up", "Left:click", "Left:exit"}));

    // Pressed on the left, released on the right: no click anywhere.
    log.clear();
    Send(PointerEventType::Down, 340, 960);
    Send(PointerEventType::Move, 740, 960);
    Send(PointerEventType::Up, 740, 960);
    // Hover follows the pointer during the press, but the up still goes to Left, which took the
    // press. The release then ends the hover on Right.
    EXPECT_EQ(log, (std::vector<std::string>{"Left:enter", "Left:down", "Left:exit", "Right:enter", "Left:up",
                                             "Right:exit"}));
}

TEST_F(EventSystemTest, ClicksBubbleToTheNearestHandlerAbove) {
    std::vector<std::string> log;
    ui::Canvas* canvas = MakeCanvas("C");
    auto* parent = MakeImage("Parent", canvas, {0, 0}, {600, 600});
    auto* trigger = parent->gameObject()->AddComponent<ui::EventTrigger>();
    trigger->AddEntry(EventTriggerType::PointerClick,
                      [&](ui::BaseEventData&) { log.push_back("parent click"); });
    trigger->AddEntry(EventTriggerType::PointerClick,
                      [&](ui::BaseEventData&) { log.push_back("second entry"); });
    MakeImage("Child", parent, {0, 0}, {100, 100}); // a plain image with no handler
    Tap(540, 960);
    // The tap hits Child, which is on top, and the click climbs to Parent. Entries of the same
    // kind run in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"parent click", "second entry"}));

    // A callback that clears the entries stops the walk once it returns, and nothing is left.
    log.clear();
    trigger->ClearEntries();
    // This callback empties the list it is being called from. The walk must neither go on to the
    // second entry nor touch entries that are gone.
    trigger->AddEntry(EventTriggerType::PointerClick, [&, trigger](ui::BaseEventData&) {
        log.push_back("clearing");
        trigger->ClearEntries();
    });
    trigger->AddEntry(EventTriggerType::PointerClick,
                      [&](ui::BaseEventData&) { log.push_back("not reached"); });
    // The second tap finds no entries, so the log still holds the single line from the first.
    Tap(540, 960);
    Tap(540, 960);
    EXPECT_EQ(log, (std::vector<std::string>{"clearing"}));
    EXPECT_TRUE(trigger->triggers().empty());
}

TEST_F(EventSystemTest, ACloneDoesNotCallTheOriginalsCallbacks) {
    std::vector<std::string> log;
    ui::Canvas* canvas = MakeCanvas("C");
    auto* item = MakeImage("Item", canvas, {0, 300}, {200, 200});
    item->gameObject()->AddComponent<ui::EventTrigger>()->AddEntry(
        EventTriggerType::PointerClick, [&](ui::BaseEventData&) { log.push_back("original"); });
    int clicks = 0;
    item->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    auto* copy = engine::GameObject::Instantiate(*item->gameObject(), canvas->transform());
    // The copy is moved away so that the two 200-unit squares, now centred at +300 and -300,
    // cannot both lie under one tap.
    copy->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -300});
    // The trigger component is cloned but its entries are not. The button's click listener is not
    // carried over either, which the zero count after tapping the copy shows.
    EXPECT_TRUE(copy->GetComponent<ui::EventTrigger>()->triggers().empty());
    Tap(540, 960 - 300); // the copy
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clicks, 0);
    Tap(540, 960 + 300); // the original
    EXPECT_EQ(log, (std::vector<std::string>{"original"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ADragTakesOverFromThePressedButton) {
    std::vector<std::string> log;
    ui::Canvas* canvas = MakeCanvas("C");
    auto* list = MakeImage("List", canvas, {0, 0}, {800, 800});
    auto* trigger = list->gameObject()->AddComponent<ui::EventTrigger>();
    for (auto kind : {EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag}) {
        // The kind is captured by value because the loop variable is gone by the time the callback
        // runs. The cast relies on drag events being delivered as PointerEventData; y is cut to a
        // whole number for the log.
        trigger->AddEntry(kind, [&log, kind](ui::BaseEventData& d) {
            auto& p = static_cast<ui::PointerEventData&>(d);
            log.push_back(std::to_string(static_cast<int>(kind)) + "@" +
                          std::to_string(static_cast<int>(p.position.y)));
        });
    }
    int clicks = 0;
    MakeButton("Item", list, {0, 0}, {200, 200}, &clicks);
    Send(PointerEventType::Down, 540, 960);
    Send(PointerEventType::Move, 540, 965); // under the threshold: no drag yet
    EXPECT_TRUE(log.empty());
    Send(PointerEventType::Move, 540, 990);
    Send(PointerEventType::Move, 540, 1000);
    Send(PointerEventType::Up, 540, 1000);
    EXPECT_EQ(clicks, 0);
    // The move to 990 is 30 pixels from the press and logs twice, the begin and the first drag,
    // both at 990. The pointer never leaves the button, which spans y 860 to 1060, so the missing
    // click is due to the drag and not to the position.
    EXPECT_EQ(log, (std::vector<std::string>{"13@990", "5@990", "5@1000", "14@1000"}));
}

TEST_F(EventSystemTest, RectMaskStopsHitsOutsideItsWindow) {
    ui::Canvas* canvas = MakeCanvas("C");
    // The window reaches 200 units above the centre and the item starts at 100, so the item can be
    // clicked only between 100 and 200.
    auto* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<ui::RectMask2D>();
    int clicks = 0;
    MakeButton("Item", view, {0, 300}, {200, 400}, &clicks); // spans y 100 .. 500 around the centre
    Tap(540, 960 + 150);                                     // inside both
    EXPECT_EQ(clicks, 1);
    Tap(540, 960 + 350); // on the item but outside the window
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CameraAndWorldCanvasesAreHitThroughTheirCamera) {
    auto* camGo = engine::GameObject::Create("UICamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<engine::Camera>();
    // The world canvas further down is never assigned a camera of its own; this tag marks the main
    // one.
    camGo->SetTag("MainCamera");

    ui::Canvas* screen = MakeCanvas("CameraCanvas");
    screen->SetRenderMode(ui::RenderMode::ScreenSpaceCamera);
    screen->SetWorldCamera(camera);
    // At distance 5 with a half angle of 30 degrees the view is 2 · 5 · 0.577 = 5.77 units high.
    // Spread over 1920 pixels, that gives a canvas scale of about 0.003.
    screen->SetPlaneDistance(5);
    int clicks = 0;
    MakeButton("OnPlane", screen, {-300, 0}, {200, 200}, &clicks);
    Tap(540 - 300, 960);
    EXPECT_EQ(clicks, 1);
    Tap(540 - 300 + 150, 960);
    EXPECT_EQ(clicks, 1);
    // The canvas fills the view at its distance: its height in world units is 2·d·tan(fov/2).
    EXPECT_NEAR(screen->transform()->lossyScale().y * 1920.0f,
                2.0f * 5.0f * std::tan(30.0f * 3.14159265f / 180.0f), 1e-3f);

    auto* worldGo = engine::GameObject::Create("Sign");
    worldGo->transform()->SetPosition({2, 0, 10});
    // A 200-unit rectangle at scale 0.01 is 2 world units wide, so the sign spans x 1 to 3. The
    // second tap, aimed at x 3.5, misses it by half a unit.
    worldGo->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    worldGo->AddComponent<ui::RectTransform>()->SetSizeDelta({200, 200});
    auto* world = worldGo->AddComponent<ui::Canvas>();
    world->SetRenderMode(ui::RenderMode::WorldSpace);
    int signClicks = 0;
    MakeButton("SignButton", world, {0, 0}, {200, 200}, &signClicks);
    // Projecting the world point through the same camera gives the pixel to tap, so the test needs
    // no perspective arithmetic of its own.
    const math::Vector3 at = camera->WorldToScreenPoint({2, 0, 10});
    Tap(at.x, at.y);
    EXPECT_EQ(signClicks, 1);
    const math::Vector3 beside = camera->WorldToScreenPoint({3.5f, 0, 10});
    Tap(beside.x, beside.y);
    EXPECT_EQ(signClicks, 1);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidPressIsHarmless) {
    ui::Canvas* canvas = MakeCanvas("C");
    int clicks = 0;
    ui::Button* button = MakeButton("B", canvas, {0, 0}, {300, 300}, &clicks);
    Send(PointerEventType::Down, 540, 960);
    // The event system took the press on this object, which no longer exists when the release
    // arrives. From here on the button pointer must not be used.
    engine::Object::DestroyImmediate(button->gameObject());
    Send(PointerEventType::Up, 540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, FrameLoopDeliversQueuedTouches) {
    // This test bypasses Send: events wait in the input queue until RunFrame delivers them, and no
    // layout is forced by hand.
    engine::Input::Install();
    ui::Canvas* canvas = MakeCanvas("C");
    int clicks = 0;
    MakeButton("B", canvas, {0, 0}, {300, 300}, &clicks);
    engine::Input::Queue({PointerEventType::Down, 0, {540, 960}});
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    // The release is about 5.4 pixels from the press, a small slip that must still count as a
    // click and not as a drag.
    engine::Input::Queue({PointerEventType::Up, 0, {545, 962}});
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
    // Two fingers at once press two buttons independently.
    int other = 0;
    MakeButton("B2", canvas, {0, 500}, {300, 300}, &other);
    engine::Input::Queue({PointerEventType::Down, 0, {540, 960}});
    engine::Input::Queue({PointerEventType::Down, 1, {540, 1460}});
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    // The fingers lift in the opposite order to their presses, so each release has to be matched
    // to its press by pointer id.
    engine::Input::Queue({PointerEventType::Up, 1, {540, 1460}});
    engine::Input::Queue({PointerEventType::Up, 0, {540, 960}});
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

TEST_F(EventSystemTest, ButtonTintsItsGraphicByState) {
    ui::Canvas* canvas = MakeCanvas("C");
    int clicks = 0;
    ui::Button* button = MakeButton("B", canvas, {0, 0}, {300, 300}, &clicks);
    auto* graphic = button->targetGraphic();
    ASSERT_NE(graphic, nullptr);
    Send(PointerEventType::Down, 540, 960);
    EXPECT_EQ(graphic->tint(), button->colors.pressedColor);
    Send(PointerEventType::Up, 540, 960);
    EXPECT_EQ(graphic->tint(), button->colors.normalColor);
    // The setter updates the tint at once, with no frame in between.
    button->SetInteractable(false);
    EXPECT_EQ(graphic->tint(), button->colors.disabledColor);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);

    // A canvas group switching interaction off shows on the next frame without any touch.
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<ui::CanvasGroup>();
    // This is a plain field, so writing it notifies nobody. The button picks the change up when
    // the next frame runs, and the same holds for switching it back.
    group->interactable = false;
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(graphic->tint(), button->colors.disabledColor);
    group->interactable = true;
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(graphic->tint(), button->colors.normalColor);
}

} // namespace
