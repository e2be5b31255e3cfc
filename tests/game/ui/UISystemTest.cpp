/*
 * Checks the form manager from the request of a form to its closing: registration, order of steps
 * and events, queueing, sorting, camera placement, awaitable opens and failures. Probe forms and
 * elements write their calls to a shared journal, while FormEvents records the game's opened and
 * closed events, so the expected order can be compared as plain lists. An open is answered when
 * the loader finishes and a frame delivers the result, which Arrive does in one go; tests that
 * look at the opening state check before calling it. The last tests take the manager away or quit
 * the game with an open still under way.
 */
#include "game/camera/UICamera.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/GameLogicException.h"
#include "game/entity/OnFormClosedEventArgs.h"
#include "game/entity/OnFormOpenedEventArgs.h"
#include "game/quality/UICameraRenderFeature.h"
#include "game/ui/FormOpenFailedException.h"
#include "game/ui/GameUIForm.h"
#include "game/ui/OpenFormData.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/task/Task.h"
#include "platform/ui/Canvas.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Game::UI::GameUIFormLogic;
using Game::UI::UIUtility;
using GameTest::journal;

namespace {

// Notes its calls and what the form manager answers about it while its open step runs.
template <class T>
class ProbeForm : public Game::UI::FormLogic<T> {
public:
    // The base step runs first and passes the call on to the form's elements, so their journal
    // entries come before the form's own.
    void OnInit(const fw::UserData& userData) override {
        Game::UI::FormLogic<T>::OnInit(userData);
        journal.push_back(this->Name() + ".init");
    }
    void OnOpen(const fw::UserData& userData) override {
        Game::UI::FormLogic<T>::OnOpen(userData);
        // The pointer form of any_cast answers null instead of throwing when the user data holds
        // no int; the journal then shows "-".
        const int* value = std::any_cast<int>(&userData);
        // The suffix records whether a lookup by type already finds this very instance while its
        // open step is running.
        journal.push_back(this->Name() + ".open(" + (value ? std::to_string(*value) : std::string("-")) +
                          ")" +
                          (UIUtility::GetForm(this->FormType()) == this ? " registered" : " unregistered"));
    }
    void OnClose(bool isShutdown, const fw::UserData& userData) override {
        Game::UI::FormLogic<T>::OnClose(isShutdown, userData);
        journal.push_back(this->Name() + ".close");
    }
};

class HomeForm final : public ProbeForm<HomeForm> {
public:
    // The depth chooses the UI group and with it the sorting order: group times 1000 plus the
    // place within the group times 100. Common is group 3, so a form alone there gets 3100.
    static constexpr int FormDepth = Game::UI::UiDepth::Common;
};
class CoinForm final : public ProbeForm<CoinForm> {
public:
    // Group 4, so 4100 when alone.
    static constexpr int FormDepth = Game::UI::UiDepth::Coin;
};
class GuideForm final : public ProbeForm<GuideForm> {
public:
    // Group 7, so 7100 when alone.
    static constexpr int FormDepth = Game::UI::UiDepth::Highest;
};
class ControlForm final : public ProbeForm<ControlForm> {
public:
    // Group 2, so 2100 when alone. SetUp makes no template for this form; the canvas test adds its
    // own.
    static constexpr int FormDepth = Game::UI::UiDepth::Control;
};
// Registered, but its template carries a logic of the framework's own class.
class BrokenForm final : public ProbeForm<BrokenForm> {
public:
    static constexpr int FormDepth = Game::UI::UiDepth::Common;
};
// Registered, but no template exists for it.
class MissingForm final : public ProbeForm<MissingForm> {
public:
    static constexpr int FormDepth = Game::UI::UiDepth::Common;
};

// Derives from the framework's logic class and not from GameUIFormLogic, which is what the form
// manager looks for on an opened form.
class PlainLogic final : public fw::UIFormLogic {};

// Writes what the form's elements receive.
class ProbeElement final : public Game::UI::StaticUIElement {
public:
    // The entry also tells whether the element already knows its form during its init step.
    void OnInit(const fw::UserData& userData) override {
        StaticUIElement::OnInit(userData);
        journal.push_back(gameObject()->name() + ".init" + (OwnerForm() ? " owned" : " unowned"));
    }
    void OnOpen(const fw::UserData&) override { journal.push_back(gameObject()->name() + ".open"); }
    void OnClose() override { journal.push_back(gameObject()->name() + ".close"); }
    void OnDepthChanged(int sortingOrder) override {
        journal.push_back(gameObject()->name() + ".depth " + std::to_string(sortingOrder));
    }
};

// The game events about forms, in arrival order.
struct FormEvents {
    std::vector<std::string> log;
    void OnOpened(const void*, fw::GameEventArgs& e) {
        auto* opened = Game::GameEvent::OnFormOpenedEventArgs::From(e);
        log.push_back("opened " + std::to_string(opened->openedFormType) +
                      (opened->openedForm ? " with form" : " without form"));
    }
    void OnClosed(const void*, fw::GameEventArgs& e) {
        log.push_back("closed " +
                      std::to_string(Game::GameEvent::OnFormClosedEventArgs::From(e)->closedFormType));
    }
};

// Adds the probe templates and the event record to the base scene. MissingForm is left without a
// template on purpose.
class UISystemTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The handlers keep a pointer to formEvents, which as a member of the fixture stays valid
        // throughout TearDown.
        events->Subscribe(Game::GameEvent::OnFormOpenedEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&FormEvents::OnOpened>(&formEvents));
        events->Subscribe(Game::GameEvent::OnFormClosedEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&FormEvents::OnClosed>(&formEvents));
        AddTemplate<HomeForm>("HomeForm");
        AddTemplate<CoinForm>("CoinForm");
        AddTemplate<GuideForm>("GuideForm");
        AddTemplate<PlainLogic>("BrokenForm");
        // The journal is shared by the tests, so entries from earlier ones are dropped here.
        journal.clear();
    }

    // Lets loads under way arrive and the framework's events be delivered.
    void Arrive() {
        // The loader answers first, so that the frame after it can deliver the result.
        loader.Finish();
        RunFrame();
    }

    // Turns the expected exception into its text for a plain comparison. Exceptions of other types
    // pass through and fail the test.
    static std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Game::GameLogicException& error) {
            return error.what();
        }
        return "no error";
    }

    FormEvents formEvents;
};

TEST_F(UISystemTest, CatalogueAnswersTheRegisteredEntryOrErrorForm) {
    std::string asset;
    int depth = 0;
    EXPECT_TRUE(Game::UI::UIConfig::GetUiAssetNameAndDepth(CoinForm::UniqueId(), asset, depth));
    EXPECT_EQ(asset, "CoinForm");
    EXPECT_EQ(depth, Game::UI::UiDepth::Coin);
    // An unregistered type answers false but still overwrites both outputs, here with the error
    // form and group 1.
    EXPECT_FALSE(Game::UI::UIConfig::GetUiAssetNameAndDepth(-5, asset, depth));
    EXPECT_EQ(asset, "ErrorForm");
    EXPECT_EQ(depth, 1);
    // A second registration for the same type throws and must leave the first entry as it was,
    // which the next lookup confirms.
    EXPECT_THROW(Game::UI::UIConfig::RegisterForm(CoinForm::UniqueId(), "Again", 3), std::logic_error);
    EXPECT_TRUE(Game::UI::UIConfig::GetUiAssetNameAndDepth(CoinForm::UniqueId(), asset, depth));
    EXPECT_EQ(asset, "CoinForm");
}

TEST_F(UISystemTest, OpenStepRunsAfterRegistrationThenCallbackThenOpenedEvent) {
    std::vector<std::string> order;
    UIUtility::OpenForm(
        HomeForm::UniqueId(),
        [&](GameUIFormLogic* form) {
            journal.push_back(std::string("complete ") +
                              (UIUtility::GetForm(HomeForm::UniqueId()) == form ? "found" : "lost"));
        },
        7);
    // The form counts as opening from the moment of the call, before the loader has answered.
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    EXPECT_EQ(loader.requested, std::vector<std::string>{"Assets/Game/UI/Form/HomeForm.prefab"});
    EXPECT_EQ(loader.priorities, std::vector<int>{2});
    // A frame alone changes nothing while the load is unanswered: no init and no open step may
    // run.
    RunFrame();
    EXPECT_TRUE(journal.empty());

    Arrive();
    // The open step already finds the form registered, and the caller's callback runs after that
    // step.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"HomeForm.init", "HomeForm.open(7) registered", "complete found"}));
    auto* home = UIUtility::GetForm<HomeForm>(HomeForm::UniqueId());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    // Placed in group "3", at scale one, under the game's form object.
    EXPECT_EQ(home->Form()->Group()->Name(), "3");
    EXPECT_NE(dynamic_cast<Game::UI::GameUIForm*>(home->Form()), nullptr);
    EXPECT_EQ(home->transform()->parent(), ui->GetUIGroup("3")->GroupObject()->transform());
    // Group 3 times 1000 plus first place times 100.
    EXPECT_EQ(home->SortingOrder(), 3100);
    // Fired during the delivery of the framework's success event, so it arrives in the same update.
    EXPECT_EQ(formEvents.log,
              std::vector<std::string>{"opened " + std::to_string(HomeForm::UniqueId()) + " with form"});
}

TEST_F(UISystemTest, TheGameVariantCanSupplyItsOwnFormTemplate) {
    struct VariantA final : Game::IVariantAssetPathResolver {
        std::string GetAssetPath(std::string_view relativePath) const override {
            return "Assets/Game/Variants/A/" + std::string(relativePath);
        }
    } variant;
    // The resolver is a local object, so it has to be taken out again before the test ends. The
    // path is settled during OpenForm, which is why it can be removed directly afterwards.
    Game::AssetPathUtility::SetVariantResolver(&variant);
    UIUtility::OpenForm(CoinForm::UniqueId());
    Game::AssetPathUtility::SetVariantResolver(nullptr);
    EXPECT_EQ(loader.requested, std::vector<std::string>{"Assets/Game/Variants/A/UI/Form/CoinForm.prefab"});
}

TEST_F(UISystemTest, DuplicateAndUnknownOpensRaiseTheirMessagesAndChangeNothing) {
    UIUtility::OpenForm(HomeForm::UniqueId());
    // The first repeat meets a form still loading, the second one an open form. Both raise the
    // same message about a duplicate open, and neither changes the counts.
    EXPECT_EQ(ErrorOf([] { UIUtility::OpenForm(HomeForm::UniqueId()); }), "重复打开UI界面： HomeForm");
    EXPECT_EQ(system->OpeningCount(), 1);
    Arrive();
    EXPECT_EQ(ErrorOf([] { UIUtility::OpenForm(HomeForm::UniqueId()); }), "重复打开UI界面： HomeForm");
    // The arrival moved the one entry from opening to opened.
    EXPECT_EQ(system->OpeningCount(), 0);
    EXPECT_EQ(system->OpenedCount(), 1);

    constexpr int kUnknown = 987654;
    // The type is not in the catalogue, so the open fails before anything is requested; the loader
    // has still seen one request.
    EXPECT_EQ(ErrorOf([] { UIUtility::OpenForm(kUnknown); }), "无法打开UI: 987654");
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(kUnknown));
    EXPECT_EQ(loader.requested.size(), 1u);
}

TEST_F(UISystemTest, CloseOfAFormStillOpeningIsDroppedAndTheFormOpens) {
    UIUtility::OpenForm(HomeForm::UniqueId());
    // A close does not cancel a load under way. Callers that need the form gone have to close it
    // again once it is open.
    UIUtility::CloseForm(HomeForm::UniqueId());
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    Arrive();
    EXPECT_TRUE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    EXPECT_TRUE(UIUtility::GetForm(HomeForm::UniqueId())->gameObject()->activeInHierarchy());
}

TEST_F(UISystemTest, CloseRunsTheCloseStepFiresClosedAndReusesTheInstance) {
    UIUtility::OpenForm(HomeForm::UniqueId(), 1);
    Arrive();
    // Lets any remaining events arrive, so the cleared records below hold the effects of the close
    // alone.
    RunFrame();
    GameUIFormLogic* first = UIUtility::GetForm(HomeForm::UniqueId());
    formEvents.log.clear();
    journal.clear();

    // The close step, the removal from the lookup and the deactivation happen within the call; the
    // closed event is delivered in the next frame.
    first->CloseSelf();
    EXPECT_EQ(journal, std::vector<std::string>{"HomeForm.close"});
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    EXPECT_EQ(UIUtility::GetForm(HomeForm::UniqueId()), nullptr);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    RunFrame();
    EXPECT_EQ(formEvents.log, std::vector<std::string>{"closed " + std::to_string(HomeForm::UniqueId())});

    journal.clear();
    // A frame without loader.Finish is enough here, because no load is started.
    UIUtility::OpenForm(HomeForm::UniqueId(), 2);
    RunFrame();
    // The kept instance opens again without a load and without a second init.
    EXPECT_EQ(loader.requested.size(), 1u);
    EXPECT_EQ(journal, std::vector<std::string>{"HomeForm.open(2) registered"});
    EXPECT_EQ(UIUtility::GetForm(HomeForm::UniqueId()), first);
}

TEST_F(UISystemTest, ClosingAFormThatIsNotOpenStillMovesTheQueueOn) {
    UIUtility::OpenFormInQueue(CoinForm::UniqueId());
    UIUtility::OpenFormInQueue(GuideForm::UniqueId());
    // The head stays in the queue while its form is opening or open, so the count is 2 although
    // one of the two is already under way.
    EXPECT_EQ(system->QueuedCount(), 2);
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(CoinForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(GuideForm::UniqueId()));
    Arrive();
    formEvents.log.clear();

    // Cancelled before it showed: the close of the head's type opens the next entry at once.
    system->CloseForm(CoinForm::UniqueId());
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(GuideForm::UniqueId()));
    EXPECT_EQ(system->QueuedCount(), 1);
    Arrive();
    // The closed event comes first; the event for the opened GuideForm may follow it in the log.
    EXPECT_EQ(formEvents.log.front(), "closed " + std::to_string(CoinForm::UniqueId()));

    // A close of a type that is not open fires nothing, yet a queue head of that type moves on.
    formEvents.log.clear();
    UIUtility::OpenFormInQueue(HomeForm::UniqueId());
    // CoinForm is neither open nor the head of the queue, so both entries stay and no event is
    // fired.
    UIUtility::CloseForm(CoinForm::UniqueId());
    EXPECT_EQ(system->QueuedCount(), 2);
    RunFrame();
    EXPECT_TRUE(formEvents.log.empty());
    // GuideForm is the head, so its close removes it and HomeForm starts to open within the call.
    UIUtility::CloseForm(GuideForm::UniqueId());
    EXPECT_EQ(system->QueuedCount(), 1);
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
}

TEST_F(UISystemTest, SecondQueuedOpenOfTheSameFormWaitsForTheFrameAfterTheClose) {
    UIUtility::OpenFormInQueue(HomeForm::UniqueId(), 1);
    UIUtility::OpenFormInQueue(HomeForm::UniqueId(), 2);
    // Two entries of one type do not count as a duplicate open: the second waits in the queue with
    // its own user data.
    Arrive();
    EXPECT_EQ(journal, (std::vector<std::string>{"HomeForm.init", "HomeForm.open(1) registered"}));
    journal.clear();

    // Unlike a queued form of another type, one of the same type does not start within the close
    // call, so directly afterwards nothing is open or opening.
    UIUtility::CloseForm(HomeForm::UniqueId());
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    EXPECT_EQ(journal, std::vector<std::string>{"HomeForm.close"});
    RunFrame(); // the next frame reopens it (the kept instance: no load) …
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    EXPECT_EQ(journal, std::vector<std::string>{"HomeForm.close"});
    RunFrame(); // … and the framework's answer arrives in the frame after
    EXPECT_EQ(journal, (std::vector<std::string>{"HomeForm.close", "HomeForm.open(2) registered"}));
}

TEST_F(UISystemTest, SortingOrderComesFromGroupAndDepthAndReachesEveryElement) {
    // Group 4, alone: depth 1 within the group.
    AddTemplate<CoinForm, ProbeElement>("CoinForm", 2);
    UIUtility::OpenForm(CoinForm::UniqueId());
    Arrive();
    auto* form = UIUtility::GetForm(CoinForm::UniqueId());
    ASSERT_NE(form, nullptr);
    // Elements are initialised before their form, learn the sorting order before they are opened,
    // and are opened before the form's own entry.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Element0.init owned", "Element1.init owned", "CoinForm.init",
                                        "Element0.depth 4100", "Element1.depth 4100", "Element0.open",
                                        "Element1.open", "CoinForm.open(-) registered"}));
    journal.clear();
    // Another form opened above it in the same group; brought back to the top it is at depth 2.
    ui->OpenUIForm("Assets/Game/UI/Form/HomeForm.prefab", "4");
    Arrive();
    journal.clear();
    // CoinForm moves from first to second place, so 4 times 1000 plus 2 times 100 gives 4200, and
    // each element is told once.
    ui->RefocusUIForm(form->Form());
    EXPECT_EQ(form->SortingOrder(), 4200);
    EXPECT_EQ(journal, (std::vector<std::string>{"Element0.depth 4200", "Element1.depth 4200"}));
}

TEST_F(UISystemTest, OpenFormsCanvasesAreSpreadBetweenTheUICameraAndItsFarPlane) {
    auto* camera = engine::GameObject::Create("UICamera", launch)->AddComponent<engine::Camera>();
    // The farthest canvas stands one unit before the far plane, so 1001 gives a round range of
    // 1000 to divide.
    camera->farClipPlane = 1001.0f;
    // Listed from the highest sorting order to the lowest, so distances taken from the order of
    // opening would come out wrong.
    const std::vector<std::pair<std::string, int>> forms = {{"GuideForm", GuideForm::UniqueId()},
                                                            {"CoinForm", CoinForm::UniqueId()},
                                                            {"HomeForm", HomeForm::UniqueId()},
                                                            {"ControlForm", ControlForm::UniqueId()}};
    // The templates are registered again with a canvas, which those of SetUp do not have.
    AddTemplate<GuideForm>("GuideForm")->gameObject()->AddComponent<ui::Canvas>();
    AddTemplate<CoinForm>("CoinForm")->gameObject()->AddComponent<ui::Canvas>();
    AddTemplate<HomeForm>("HomeForm")->gameObject()->AddComponent<ui::Canvas>();
    AddTemplate<ControlForm>("ControlForm")->gameObject()->AddComponent<ui::Canvas>();
    auto distance = [](int formType) { return UIUtility::GetForm(formType)->Canvas()->planeDistance(); };

    UIUtility::OpenForm(GuideForm::UniqueId());
    Arrive();
    ASSERT_NE(UIUtility::GetForm(GuideForm::UniqueId())->Canvas(), nullptr);
    // Without a UI camera nothing is placed; a camera set later reaches the open form.
    EXPECT_EQ(UIUtility::GetForm(GuideForm::UniqueId())->Canvas()->worldCamera(), nullptr);
    system->SetUICamera(camera);
    EXPECT_EQ(UIUtility::GetForm(GuideForm::UniqueId())->Canvas()->worldCamera(), camera);
    EXPECT_FLOAT_EQ(distance(GuideForm::UniqueId()), 1000.0f);

    // Starts at 1 because GuideForm, the first entry, is already open.
    for (std::size_t i = 1; i < forms.size(); ++i)
        UIUtility::OpenForm(forms[i].second);
    Arrive();
    // From the lowest sorting order up: Control 2100, Home 3100, Coin 4100, Guide 7100.
    EXPECT_EQ(UIUtility::GetForm(ControlForm::UniqueId())->SortingOrder(), 2100);
    EXPECT_EQ(UIUtility::GetForm(GuideForm::UniqueId())->Canvas()->sortingOrder(), 7100);
    // The lowest form gets the full 1000 and each one above it comes closer by 1000 divided by the
    // number of forms, here 250.
    EXPECT_FLOAT_EQ(distance(ControlForm::UniqueId()), 1000.0f);
    EXPECT_FLOAT_EQ(distance(HomeForm::UniqueId()), 750.0f);
    EXPECT_FLOAT_EQ(distance(CoinForm::UniqueId()), 500.0f);
    EXPECT_FLOAT_EQ(distance(GuideForm::UniqueId()), 250.0f);

    // A close re-spreads the rest.
    UIUtility::CloseForm(CoinForm::UniqueId());
    // The close spreads the rest within the call. Three forms share the range, so the step is
    // about 333.3: 1000, 666.7 and 333.3.
    EXPECT_FLOAT_EQ(distance(ControlForm::UniqueId()), 1000.0f);
    EXPECT_NEAR(distance(HomeForm::UniqueId()), 1000.0f - 1000.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(distance(GuideForm::UniqueId()), 1000.0f - 2000.0f / 3.0f, 1e-3f);
}

TEST_F(UISystemTest, WithoutACameraSetTheFormsFaceTheGamesUICamera) {
    auto* cameraObject = engine::GameObject::Create("UICamera", launch);
    // Kept inactive while it is put together, so that the UI camera finds the camera and its far
    // plane ready when the object becomes active.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->farClipPlane = 501.0f;
    cameraObject->AddComponent<Game::GameCamera::UICamera>();
    cameraObject->SetActive(true);
    AddTemplate<HomeForm>("HomeForm")->gameObject()->AddComponent<ui::Canvas>();
    UIUtility::OpenForm(HomeForm::UniqueId());
    Arrive();
    ui::Canvas* canvas = UIUtility::GetForm(HomeForm::UniqueId())->Canvas();
    ASSERT_NE(canvas, nullptr);
    // SetUICamera was not called, so the form found this camera by way of the game's UICamera
    // component. The far plane of 501 less one unit gives 500.
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 500.0f);

    // The UI camera adds its render feature to the process-wide pipeline; take it out again, or it
    // outlives the profiling registry its pass unregisters from at exit.
    auto& pipeline = render::RenderPipelineAsset::active();
    for (const auto& feature : pipeline.rendererFeatures()) {
        if (dynamic_cast<const Game::Quality::UICameraRenderFeature*>(feature.get())) {
            pipeline.RemoveRendererFeature(feature.get());
            // The removal changes the list being walked, so the loop must not go on after it.
            break;
        }
    }
}

TEST_F(UISystemTest, TypedLookupsAnswerNullForAnotherClass) {
    UIUtility::OpenForm(HomeForm::UniqueId());
    Arrive();
    EXPECT_NE(UIUtility::GetForm<HomeForm>(HomeForm::UniqueId()), nullptr);
    // The form is open, but a typed lookup for another class answers null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(UIUtility::GetForm<CoinForm>(HomeForm::UniqueId()), nullptr);
    auto wrong = UIUtility::WaitingFormOpen<CoinForm>(HomeForm::UniqueId());
    // The form is already open, so the wait is over at once; the class mismatch shows as a null
    // result and not as a failure.
    ASSERT_TRUE(wrong.IsCompleted());
    EXPECT_EQ(wrong.Result(), nullptr);
}

TEST_F(UISystemTest, AwaitableOpensFinishWithTheFormOrTheError) {
    auto home = UIUtility::OpenFormAsync<HomeForm>(HomeForm::UniqueId(), 3);
    // Finds the form already opening and joins the wait, where a plain open would raise the
    // duplicate message.
    auto waiting = UIUtility::OpenFormOrWaitingFormOpen(HomeForm::UniqueId());
    auto waitedTyped = UIUtility::WaitingFormOpen<HomeForm>(HomeForm::UniqueId());
    // Without an answer from the loader the awaitables must stay unfinished.
    RunFrame();
    EXPECT_FALSE(home.IsCompleted());
    Arrive();   // the form opens during this frame's event delivery …
    RunFrame(); // … and the waits see it at their next check
    ASSERT_TRUE(home.IsCompletedSuccessfully());
    EXPECT_EQ(home.Result(), UIUtility::GetForm(HomeForm::UniqueId()));
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Result(), home.Result());
    ASSERT_TRUE(waitedTyped.IsCompletedSuccessfully());
    EXPECT_EQ(waitedTyped.Result(), home.Result());

    // The synchronous errors end the awaitable at once.
    auto duplicate = UIUtility::OpenFormAsync(HomeForm::UniqueId());
    ASSERT_TRUE(duplicate.IsFaulted());
    EXPECT_EQ(ErrorOf([&] { duplicate.Result(); }), "重复打开UI界面： HomeForm");
}

TEST_F(UISystemTest, AFailedOpenReachesItsAwaitingCallerAsAFailure) {
    // A missing template.
    auto missing = UIUtility::OpenFormAsync(MissingForm::UniqueId());
    // Joins the open above, so two callers wait for one load that is going to fail.
    auto alsoWaiting = UIUtility::OpenFormOrWaitingFormOpen(MissingForm::UniqueId());
    Arrive();
    RunFrame();
    ASSERT_TRUE(missing.IsFaulted());
    // The caller that started the open gets the framework's message with the path and the loader's
    // reason, while the one that joined gets a short message naming the form.
    EXPECT_EQ(ErrorOf([&] { missing.Result(); }),
              "Load UI form failure, asset name 'Assets/Game/UI/Form/MissingForm.prefab', error message 'not "
              "found: "
              "Assets/Game/UI/Form/MissingForm.prefab'.");
    ASSERT_TRUE(alsoWaiting.IsFaulted());
    EXPECT_EQ(ErrorOf([&] { alsoWaiting.Result(); }), "Opening form MissingForm failed.");
    // A failed open must leave the opening state, or each later attempt would count as a
    // duplicate.
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(MissingForm::UniqueId()));

    // A logic of the wrong class: the awaiting caller fails with the form manager's message, the
    // instance does not stay open in the framework, and the type can be opened again.
    auto broken = UIUtility::OpenFormAsync(BrokenForm::UniqueId());
    Arrive();
    RunFrame();
    ASSERT_TRUE(broken.IsFaulted());
    // The message says that no GameUIFormLogic could be obtained from the panel.
    EXPECT_EQ(ErrorOf([&] { broken.Result(); }), "打开面板 BrokenForm 无法获取到GameUIFormLogic类型");
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(BrokenForm::UniqueId()));
    // Common is group 3; it must be empty, although the instance had been created before the
    // failure was noticed.
    EXPECT_EQ(ui->GetUIGroup("3")->UIFormCount(), 0);
    EXPECT_NO_THROW(UIUtility::OpenForm(BrokenForm::UniqueId()));
}

TEST_F(UISystemTest, AGameQuitWithOpensUnderWayGivesTheirRequestsBack) {
    // The registry drops its systems without disabling them while the game quits: the request of
    // an open never answered, and the caller's callable it holds, must not be kept.
    auto held = std::make_shared<int>(0);
    system->OpenForm(
        HomeForm::UniqueId(), [held](Game::UI::GameUIFormLogic*) { ++*held; }, fw::UserData(), nullptr);
    // One request is taken from the pool for the open under way.
    EXPECT_EQ(fw::ReferencePool::GetInfo<Game::UI::OpenFormData>().usingReferenceCount, 1);
    // The quit has to be announced before the reset, as this is what makes the registry drop its
    // systems without disabling them.
    engine::Application::NotifyQuitting();
    engine::Runtime::Reset();
    EXPECT_EQ(fw::ReferencePool::GetInfo<Game::UI::OpenFormData>().usingReferenceCount, 0);
    // Back to the test's own reference: the callback was destroyed together with its request. The
    // value is still 0, so it was not run.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*held, 0);
}

TEST_F(UISystemTest, RemovingTheFormManagerDropsTheOpensUnderWay) {
    UIUtility::OpenForm(HomeForm::UniqueId());
    // Makes sure that a load is really under way before the manager is removed.
    ASSERT_TRUE(ui->IsLoadingUIForm("Assets/Game/UI/Form/HomeForm.prefab"));
    system->RemoveSelf();
    RunFrame();
    EXPECT_FALSE(ui->IsLoadingUIForm("Assets/Game/UI/Form/HomeForm.prefab"));
    loader.Finish(); // the late answer opens nothing (and the request went back to its pool)
    RunFrame();
    EXPECT_EQ(ui->GetUIGroup("3")->UIFormCount(), 0);
    // No probe entry at all, so the late answer did not even initialise a form.
    EXPECT_TRUE(journal.empty());
}

TEST_F(UISystemTest, WithoutAFormManagerEverythingIsAQuietNoOp) {
    system->RemoveSelf();
    RunFrame();
    // The calls below are meant for this state, with no form manager to be found.
    ASSERT_EQ(Game::UI::UISystem::Get(), nullptr);
    EXPECT_NO_THROW(UIUtility::OpenForm(HomeForm::UniqueId()));
    EXPECT_NO_THROW(UIUtility::OpenFormInQueue(HomeForm::UniqueId()));
    EXPECT_NO_THROW(UIUtility::CloseForm(HomeForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
    EXPECT_EQ(UIUtility::GetForm(HomeForm::UniqueId()), nullptr);
    auto open = UIUtility::OpenFormAsync(HomeForm::UniqueId());
    // The awaitable completes successfully with null, so a caller has to check the form and cannot
    // rely on a failure.
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(open.Result(), nullptr);
    // None of the opens above got as far as the loader.
    EXPECT_TRUE(loader.requested.empty());
}

} // namespace
