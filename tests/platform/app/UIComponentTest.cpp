/*
 * Drives a fw::UIComponent through opening, covering, reuse, closing, failures and shutdown, and
 * checks the exact order of the calls that reach a form's logic. A test registers template objects
 * with an in-code loader, asks for a form, calls loader.Finish() to deliver the templates and runs
 * a frame so that queued events go out. ProbeLogic appends its calls to the shared vector calls,
 * while Events keeps what the event component delivers. Tests clear calls just before the step
 * they measure, so the expected list holds that step alone.
 */
#include "platform/app/UIComponent.h"

#include "platform/app/CloseUIFormCompleteEventArgs.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/DefaultUIFormHelper.h"
#include "platform/app/EventComponent.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/OpenUIFormFailureEventArgs.h"
#include "platform/app/OpenUIFormSuccessEventArgs.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIFormLogic.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/support/InCodeTemplateLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Global because the probes that log are instances made by the component, which know nothing of
// the fixture. It outlives a test, so SetUp empties it.
std::vector<std::string> calls;

// Writes every framework call it receives as "<object>.<call>".
class ProbeLogic : public fw::UIFormLogic {
public:
    ProbeLogic() = default;
    // Carries closeOnUpdate over by hand. A field added to the probe must be added here too, or a
    // copy starts with the field's default.
    ProbeLogic(const ProbeLogic& other) : fw::UIFormLogic(other), closeOnUpdate(other.closeOnUpdate) {}

    void OnInit(const fw::UserData& userData) override {
        UIFormLogic::OnInit(userData);
        Note("init");
    }
    void OnRecycle() override {
        UIFormLogic::OnRecycle();
        Note("recycle");
    }
    void OnOpen(const fw::UserData& userData) override {
        UIFormLogic::OnOpen(userData);
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so 42
        // logs "open(42)" and user data without an int logs plain "open".
        const int* value = std::any_cast<int>(&userData);
        Note("open" + (value ? "(" + std::to_string(*value) + ")" : std::string()));
    }
    void OnClose(bool isShutdown, const fw::UserData& userData) override {
        UIFormLogic::OnClose(isShutdown, userData);
        Note(isShutdown ? "close(shutdown)" : "close");
    }
    void OnPause() override {
        UIFormLogic::OnPause();
        Note("pause");
    }
    void OnResume() override {
        UIFormLogic::OnResume();
        Note("resume");
    }
    void OnCover() override {
        UIFormLogic::OnCover();
        Note("cover");
    }
    void OnReveal() override {
        UIFormLogic::OnReveal();
        Note("reveal");
    }
    void OnRefocus(const fw::UserData& userData) override {
        UIFormLogic::OnRefocus(userData);
        Note("refocus");
    }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
        Note("update");
        // Closes the form from inside its own update, after the note, so "update" stands before
        // "close" in the log. The component comes from the registry because the probe holds no
        // pointer to it.
        if (closeOnUpdate) fw::ComponentRegistry::Get<fw::UIComponent>()->CloseUIForm(Form());
    }
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
        UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
        // The second number counts from 1 at the bottom of the group: "depth(3,2)" is the second
        // form from below in a group of depth 3.
        Note("depth(" + std::to_string(uiGroupDepth) + "," + std::to_string(depthInUIGroup) + ")");
    }

    bool closeOnUpdate = false;

private:
    void Note(const std::string& what) { calls.push_back(Name() + "." + what); }
};

// What arrived on the event component.
struct Events {
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<int> userData;

    void OnSuccess(const void*, fw::GameEventArgs& e) {
        // The cast has no runtime check. It holds because SetUp subscribes each handler under the
        // event id of the type it casts to.
        auto& success = static_cast<fw::OpenUIFormSuccessEventArgs&>(e);
        log.push_back("success " + success.uiForm->UIFormAssetName() + " #" +
                      std::to_string(success.uiForm->SerialId()));
        if (const int* value = std::any_cast<int>(&success.userData)) userData.push_back(*value);
    }
    void OnFailure(const void*, fw::GameEventArgs& e) {
        auto& failure = static_cast<fw::OpenUIFormFailureEventArgs&>(e);
        log.push_back("failure " + failure.uiFormAssetName + " #" + std::to_string(failure.serialId));
        errors.push_back(failure.errorMessage);
        if (const int* value = std::any_cast<int>(&failure.userData)) userData.push_back(*value);
    }
    void OnClosed(const void*, fw::GameEventArgs& e) {
        auto& closed = static_cast<fw::CloseUIFormCompleteEventArgs&>(e);
        log.push_back("closed " + closed.uiFormAssetName + " #" + std::to_string(closed.serialId) + " in " +
                      closed.uiGroupName);
    }
};

class UIComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        calls.clear();
        engine::Scene::Create("Launch");
        root = engine::GameObject::Create("Framework");
        events = root->AddComponent<fw::EventComponent>();
        ui = root->AddComponent<fw::UIComponent>();
        ui->SetTemplateLoader(&loader);
        events->Subscribe(fw::OpenUIFormSuccessEventArgs::EventId,
                          fw::GameEventHandler::Bind<&Events::OnSuccess>(&seen));
        events->Subscribe(fw::OpenUIFormFailureEventArgs::EventId,
                          fw::GameEventHandler::Bind<&Events::OnFailure>(&seen));
        events->Subscribe(fw::CloseUIFormCompleteEventArgs::EventId,
                          fw::GameEventHandler::Bind<&Events::OnClosed>(&seen));
        ui->AddUIGroup("1", 1);
        ui->AddUIGroup("3", 3);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        fw::ComponentRegistry::Clear();
    }

    // An inactive template object named `name` with a probe logic, registered under "UI/<name>".
    ProbeLogic* AddTemplate(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        object->SetActive(false);
        auto* logic = object->AddComponent<ProbeLogic>();
        loader.Add("UI/" + name, object);
        return logic;
    }

    static void Frame() { engine::PlayerLoop::RunFrame(1.0f / 60.0f); }

    // Opens and lets the template arrive and the events be delivered.
    int OpenNow(const std::string& name, const std::string& group, bool pauseCovered = false,
                int userData = 0) {
        // The form opens inside Finish. The frame then delivers the success event and also updates
        // the forms that are not paused, which is why logs taken across OpenNow end in "update"
        // entries. The 2 is the load priority, and the default user data makes the open log as
        // "open(0)".
        const int serial = ui->OpenUIForm("UI/" + name, group, 2, pauseCovered, userData);
        loader.Finish();
        Frame();
        return serial;
    }

    // The component gets a plain pointer to this, and the event handlers one to seen, so both must
    // outlive the engine objects; TearDown resets the engine while they still exist.
    TestSupport::InCodeTemplateLoader loader;
    engine::GameObject* root = nullptr;
    fw::EventComponent* events = nullptr;
    fw::UIComponent* ui = nullptr;
    Events seen;
};

TEST_F(UIComponentTest, RegistersItselfAndMakesAnObjectPerGroup) {
    EXPECT_EQ(fw::ComponentRegistry::Get<fw::UIComponent>(), ui);
    // A taken name is refused with false and the first depth stays: 3, not 9. An empty name is a
    // misuse and throws instead.
    EXPECT_FALSE(ui->AddUIGroup("3", 9));
    EXPECT_EQ(ui->GetUIGroup("3")->Depth(), 3);
    EXPECT_EQ(ui->UIGroupCount(), 2);
    ASSERT_NE(ui->GetUIGroup("1")->GroupObject(), nullptr);
    EXPECT_EQ(ui->GetUIGroup("1")->GroupObject()->transform()->parent(), root->transform());
    EXPECT_THROW(ui->AddUIGroup(""), fw::FrameworkException);
}

TEST_F(UIComponentTest, OpensOverFramesAndReportsSuccessWithTheUserData) {
    AddTemplate("Home");
    const int serial = ui->OpenUIForm("UI/Home", "3", 2, false, 42);
    EXPECT_TRUE(ui->IsLoadingUIForm(serial));
    EXPECT_TRUE(ui->IsLoadingUIForm("UI/Home"));
    EXPECT_FALSE(ui->HasUIForm(serial));
    EXPECT_EQ(loader.priorities, std::vector<int>{2});
    Frame();
    Frame();
    EXPECT_TRUE(seen.log.empty());
    EXPECT_TRUE(calls.empty());

    loader.Finish();
    // Init, open and depth all happen inside Finish. No frame has run since, so there is no update
    // entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"Home.init", "Home.open(42)", "Home.depth(3,1)"}));
    EXPECT_FALSE(ui->IsLoadingUIForm(serial));
    fw::UIForm* form = ui->GetUIForm(serial);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UIFormAssetName(), "UI/Home");
    EXPECT_EQ(form->Group(), ui->GetUIGroup("3"));
    EXPECT_EQ(form->transform()->parent(), ui->GetUIGroup("3")->GroupObject()->transform());
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_TRUE(form->Logic()->Available());
    EXPECT_EQ(form->Logic()->Form(), form);
    // The success event is queued: the event component delivers it at its update.
    EXPECT_TRUE(seen.log.empty());
    Frame();
    EXPECT_EQ(seen.log, std::vector<std::string>{"success UI/Home #" + std::to_string(serial)});
    EXPECT_EQ(seen.userData, std::vector<int>{42});
}

TEST_F(UIComponentTest, KeepsAClosedInstanceAndReusesItWithoutASecondInit) {
    AddTemplate("Home");
    const int first = OpenNow("Home", "3");
    fw::UIForm* form = ui->GetUIForm(first);
    calls.clear();

    // Closing works within the call: the logic is closed and recycled before it returns, and the
    // switched-off instance waits in the pool. The closed event, in contrast, needs a frame.
    ui->CloseUIForm(first, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"Home.close", "Home.recycle"}));
    EXPECT_FALSE(ui->HasUIForm(first));
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_FALSE(form->Logic()->Available());
    EXPECT_EQ(ui->UnusedInstanceCount(), 1);
    Frame();
    EXPECT_EQ(seen.log.back(), "closed UI/Home #" + std::to_string(first) + " in 3");

    calls.clear();
    // The serial number belongs to one opening, not to the instance: second differs from first
    // while the form pointer is the same.
    const int second = ui->OpenUIForm("UI/Home", "1", 0, false, 5);
    EXPECT_NE(second, first);
    // No load: the pooled instance opens inside the call, in the group asked for this time.
    EXPECT_EQ(loader.requested.size(), 1u);
    EXPECT_EQ(ui->GetUIForm(second), form);
    EXPECT_EQ(form->Group(), ui->GetUIGroup("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"Home.open(5)", "Home.depth(1,1)"}));
    EXPECT_EQ(ui->InstanceCount(), 1);
    Frame();
    EXPECT_EQ(seen.log.back(), "success UI/Home #" + std::to_string(second));
}

TEST_F(UIComponentTest, SecondOpenOfAnOpenAssetMakesASecondInstance) {
    AddTemplate("Tip");
    const int a = OpenNow("Tip", "3");
    // Reuse takes closed instances only. The first form is still open, so the second call loads
    // the template again.
    const int b = OpenNow("Tip", "3");
    EXPECT_NE(ui->GetUIForm(a), ui->GetUIForm(b));
    EXPECT_EQ(ui->InstanceCount(), 2);
    EXPECT_EQ(loader.requested.size(), 2u);
}

TEST_F(UIComponentTest, CoversPausesAndRevealsWithinAGroup) {
    AddTemplate("A");
    AddTemplate("B");
    AddTemplate("C");
    const int a = OpenNow("A", "3");
    calls.clear();
    const int b = OpenNow("B", "3", /*pauseCovered=*/true);
    // B takes depth 2 on top of A. Because B was opened with pauseCovered, A is paused as well as
    // covered, and the frame inside OpenNow updates B alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.init", "B.open(0)", "B.depth(3,2)", "A.cover", "A.pause",
                                               "B.update"}));
    EXPECT_FALSE(ui->GetUIForm(a)->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetUIGroup("3")->CurrentUIForm(), ui->GetUIForm(b));

    calls.clear();
    // C does not pause what it covers, so B gets a cover but goes on updating. A was already
    // covered and paused and hears nothing.
    const int c = OpenNow("C", "3");
    // Depths count up from the bottom, so a form opened on top leaves the others' depths alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.init", "C.open(0)", "C.depth(3,3)", "B.cover", "C.update",
                                               "B.update"}));

    // Frames update only the forms that are not paused, top first.
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"C.update", "B.update"}));

    calls.clear();
    ui->CloseUIForm(b);
    // C sinks from depth 3 to 2. A resumes, since the form that paused it is gone, but gets no
    // reveal because C still covers it. B is recycled after the group has settled.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.close", "C.depth(3,2)", "A.resume", "B.recycle"}));
    EXPECT_TRUE(ui->GetUIForm(a)->gameObject()->activeSelf());

    calls.clear();
    ui->RefocusUIForm(ui->GetUIForm(a), {});
    // A moves from below C to the top, so the two swap depths 1 and 2. C is covered without a
    // pause, as A was opened with pauseCovered false. Refocus comes last, with the new order in
    // place.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"A.depth(3,2)", "A.reveal", "C.depth(3,1)", "C.cover", "A.refocus"}));
    (void)c;
}

TEST_F(UIComponentTest, GroupDepthChangeReachesEveryForm) {
    AddTemplate("A");
    AddTemplate("B");
    OpenNow("A", "1");
    OpenNow("B", "1");
    calls.clear();
    ui->GetUIGroup("1")->SetDepth(5);
    // The walk goes from the top form down. The group part of the depth changes from 1 to 5; the
    // places 2 and 1 inside the group stay.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.depth(5,2)", "A.depth(5,1)"}));
}

TEST_F(UIComponentTest, AFormClosedDuringTheUpdateWalkIsNotUpdatedAgain) {
    AddTemplate("A");
    AddTemplate("B");
    OpenNow("A", "3");
    const int b = OpenNow("B", "3");
    // Set on the open instance and after OpenNow, whose own frame would otherwise already have
    // closed the form.
    static_cast<ProbeLogic*>(ui->GetUIForm(b)->Logic())->closeOnUpdate = true;
    calls.clear();
    Frame();
    // B is on top and updates first. Its close runs to the end, recycle included, within B's
    // update; the walk then still reaches A in the same frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.update", "B.close", "A.reveal", "B.recycle", "A.update"}));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"A.update"});
}

TEST_F(UIComponentTest, FailuresArriveAsFailureEventsWithTheReason) {
    // No template under that path; a template that is no scene object; one without a form logic.
    struct NotAGameObject final : engine::Object {
        // The object lives on the stack, so releasing it must not free anything.
        void ReleaseNow() override {}
    } notAnObject;
    loader.Add("UI/Texture", &notAnObject);
    auto* bare = engine::GameObject::Create("Bare");
    bare->SetActive(false);
    loader.Add("UI/Bare", bare);

    const int missing = ui->OpenUIForm("UI/Missing", "3", 2, false, 1);
    const int texture = ui->OpenUIForm("UI/Texture", "3", 2, false, 2);
    const int noLogic = ui->OpenUIForm("UI/Bare", "3", 2, false, 3);
    loader.Finish();
    Frame();
    EXPECT_EQ(seen.log, (std::vector<std::string>{"failure UI/Missing #" + std::to_string(missing),
                                                  "failure UI/Texture #" + std::to_string(texture),
                                                  "failure UI/Bare #" + std::to_string(noLogic)}));
    EXPECT_EQ(
        seen.errors,
        (std::vector<std::string>{
            "Load UI form failure, asset name 'UI/Missing', error message 'not found: UI/Missing'.",
            "Can not instantiate UI form 'UI/Texture'.", "UI form 'UI/Bare' can not get UI form logic."}));
    EXPECT_EQ(seen.userData, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ui->GetUIGroup("3")->UIFormCount(), 0);
    // Nothing is kept for reuse, and the templates that did arrive are handed back.
    EXPECT_EQ(ui->InstanceCount(), 0);
    EXPECT_EQ(loader.released, (std::vector<engine::Object*>{&notAnObject, bare}));
}

TEST_F(UIComponentTest, ClosingAFormStillLoadingDropsItWhenItArrives) {
    auto* logic = AddTemplate("Slow");
    const int serial = ui->OpenUIForm("UI/Slow", "3");
    // The request to the loader goes on. The serial number stops counting as loading at once, and
    // the template that arrives later is handed back without an instance, a logic call or an
    // event.
    ui->CloseUIForm(serial);
    EXPECT_FALSE(ui->IsLoadingUIForm(serial));
    loader.Finish();
    Frame();
    EXPECT_TRUE(seen.log.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ui->InstanceCount(), 0);
    EXPECT_EQ(loader.released, std::vector<engine::Object*>{logic->gameObject()});
}

TEST_F(UIComponentTest, MisuseThrowsItsMessages) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // The rows run in order on one component. "no loader" takes the loader away for good, so it
    // has to stay last.
    const std::vector<Case> cases = {
        {"empty asset", [&] { ui->OpenUIForm("", "3"); }, "UI form asset name is invalid."},
        {"unknown group", [&] { ui->OpenUIForm("UI/A", "9"); }, "UI group '9' is not exist."},
        {"unknown serial", [&] { ui->CloseUIForm(77); }, "Can not find UI form '77'."},
        {"no loader",
         [&] {
             ui->SetTemplateLoader(nullptr);
             ui->OpenUIForm("UI/A", "3");
         },
         "You must set UI form template loader first."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const fw::FrameworkException& error) {
            EXPECT_EQ(error.what(), c.message) << c.what;
        }
    }
}

TEST_F(UIComponentTest, ShutdownClosesOpenFormsWithoutEventsAndIgnoresLateLoads) {
    AddTemplate("A");
    AddTemplate("B");
    OpenNow("A", "3");
    ui->OpenUIForm("UI/B", "3");
    const std::size_t eventsBefore = seen.log.size();
    calls.clear();
    // B is still loading at this point. The event component stays alive, so a closed event queued
    // during shutdown would show up in seen.log after the frame below.
    engine::Object::DestroyImmediate(ui);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.close(shutdown)", "A.recycle"}));
    EXPECT_EQ(fw::ComponentRegistry::Get<fw::UIComponent>(), nullptr);
    loader.Finish(); // the component is gone: the answer is dropped
    Frame();
    EXPECT_EQ(seen.log.size(), eventsBefore);
}

} // namespace

namespace {

// A helper whose instancing throws, as a template file with a broken field does.
class ThrowingHelper final : public fw::DefaultUIFormHelper {
public:
    engine::Object* InstantiateUIForm(engine::Object*) override {
        throw std::runtime_error("UI/Home.prefab: Home (ProbeLogic): speed: expected a number");
    }
};

TEST_F(UIComponentTest, ATemplateThatCannotBeBuiltFailsTheOpenInsteadOfThrowingOutOfTheLoader) {
    AddTemplate("Home");
    ui->SetUIFormHelper(std::make_unique<ThrowingHelper>());
    const int serial = ui->OpenUIForm("UI/Home", "3", 0, false, 9);
    // Instancing runs inside Finish, on the loader's call stack, so an escaping exception would
    // land in the loader. The component turns it into a failure event that carries the exception's
    // text unchanged.
    EXPECT_NO_THROW(loader.Finish());
    Frame();
    EXPECT_EQ(seen.log, std::vector<std::string>{"failure UI/Home #" + std::to_string(serial)});
    EXPECT_EQ(seen.errors,
              std::vector<std::string>{"UI/Home.prefab: Home (ProbeLogic): speed: expected a number"});
    EXPECT_EQ(seen.userData, std::vector<int>{9});
    EXPECT_EQ(ui->InstanceCount(), 0);
}

} // namespace
