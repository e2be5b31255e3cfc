/*
 * Runs the framework's components over a small content directory on disk and checks their answers
 * frame by frame. SetUp attaches the event, resource and entity components to one object and
 * subscribes the fixture to entity results, so a show request passes through asset loading and
 * comes back as an event that lands in shown or failed. Load results arrive while RunFrames steps
 * the player loop, except that destroying the resource component fails a waiting load at once.
 * Procedure steps are gathered as a list so that their order can be compared.
 */
#include "platform/app/BaseComponent.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/Entity.h"
#include "platform/app/EntityComponent.h"
#include "platform/app/EntityEvents.h"
#include "platform/app/EntityLogic.h"
#include "platform/app/EventComponent.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/LogCapture.h"
#include "platform/app/ProcedureComponent.h"
#include "platform/app/ResourceComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The framework object with its event, resource and entity components over a content root of
// the test's own.
class FrameworkManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        root = std::filesystem::temp_directory_path() /
               ("gr_fw_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root / "Game/Entity");
        std::ofstream(root / "Game/Entity/Crate.prefab") << R"({"root": {"name": "Crate"}})";
        std::ofstream(root / "Game/Data.bytes") << "abc";
        asset::AssetPath::SetRoot(root.string());
        engine::Scene::Create("Launch");
        object = engine::GameObject::Create("Framework");
        events = object->AddComponent<fw::EventComponent>();
        resources = object->AddComponent<fw::ResourceComponent>();
        entities = object->AddComponent<fw::EntityComponent>();
        // Both handlers are bound to this fixture, so no event may be fired once it is gone;
        // TearDown resets the runtime while it still exists.
        events->Subscribe(fw::ShowEntitySuccessEventArgs::EventId,
                          fw::GameEventHandler::Bind<&FrameworkManagersTest::OnShown>(this));
        events->Subscribe(fw::ShowEntityFailureEventArgs::EventId,
                          fw::GameEventHandler::Bind<&FrameworkManagersTest::OnFailed>(this));
        fw::EntityGroupSettings group;
        group.name = "Props";
        // Limits small enough to reach in a test: one hidden instance kept, expiry after 1 s and a
        // sweep every 0.5 s, which is 60 and 30 frames at the step RunFrames uses.
        group.instanceCapacity = 1;
        group.instanceExpireTime = 1.0f;
        group.instanceAutoReleaseInterval = 0.5f;
        EXPECT_TRUE(entities->AddEntityGroup(group));
        EXPECT_FALSE(entities->AddEntityGroup(group)) << "one group per name";
    }
    void TearDown() override {
        // The runtime goes first, while the assets, the content root and the files it may refer to
        // are still there; the directory is deleted last.
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        std::filesystem::remove_all(root);
    }
    void OnShown(const void*, fw::GameEventArgs& e) {
        shown.push_back(static_cast<fw::ShowEntitySuccessEventArgs&>(e).entity);
    }
    void OnFailed(const void*, fw::GameEventArgs& e) {
        failed.push_back(static_cast<fw::ShowEntityFailureEventArgs&>(e).errorMessage);
    }
    // Steps a fixed 1/60 s per frame instead of reading the clock, so game time is the same on a
    // slow machine.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    }

    std::filesystem::path root;
    engine::GameObject* object = nullptr;
    fw::EventComponent* events = nullptr;
    fw::ResourceComponent* resources = nullptr;
    fw::EntityComponent* entities = nullptr;
    std::vector<fw::Entity*> shown;
    std::vector<std::string> failed;
    // Captures from the construction of the fixture, before SetUp, so lines logged during setup
    // would be in it too; look at the last text, not the first.
    fw::LogCapture log;
};

} // namespace

TEST_F(FrameworkManagersTest, LoadsAnswerInALaterFrameAndLoadsStartedByAnAnswerWaitForTheNext) {
    std::vector<std::string> order;
    fw::LoadAssetCallbacks second;
    second.loadAssetSuccess = [&](const std::string&, const asset::LoadedAsset&, float, const fw::UserData&) {
        order.push_back("second");
    };
    fw::LoadAssetCallbacks first;
    first.loadAssetSuccess = [&](const std::string& name, const asset::LoadedAsset& a, float,
                                 const fw::UserData& u) {
        order.push_back("first " + name + " " + std::any_cast<std::string>(u));
        EXPECT_EQ(a.As<asset::BinaryAsset>()->bytes, "abc");
        resources->LoadAsset("Assets/Game/Data.bytes", typeid(asset::BinaryAsset), second);
    };
    // The user data is an explicit std::string because any_cast in the callback matches the exact
    // type; a bare literal would be held as const char* and the cast would throw. typeid(void)
    // asks for no particular asset type, and the answer still holds a BinaryAsset.
    resources->LoadAsset("Assets/Game/Data.bytes", typeid(void), first, std::string("mine"));
    EXPECT_TRUE(order.empty());
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first Assets/Game/Data.bytes mine"}));
    // The load requested inside the first answer was not served within that same frame; it needs
    // this second one.
    RunFrames(1);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(resources->ReferenceCount("Assets/Game/Data.bytes"), 2);
}

TEST_F(FrameworkManagersTest, ALoadWithoutAFailureCallableIsLoggedAndPendingLoadsFailWhenTheComponentGoes) {
    resources->LoadAsset("Assets/Game/None.bytes", typeid(void), {});
    RunFrames(1);
    ASSERT_FALSE(log.texts().empty());
    EXPECT_EQ(log.texts().back(),
              "Load asset 'Assets/Game/None.bytes' failed, status 'NotExist': no such asset file");

    std::string status;
    fw::LoadAssetCallbacks callbacks;
    callbacks.loadAssetFailure = [&](const std::string&, fw::LoadResourceStatus s, const std::string& m,
                                     const fw::UserData&) {
        status = std::string(fw::ToString(s)) + ": " + m;
    };
    resources->LoadAsset("Assets/Game/Data.bytes", typeid(void), callbacks);
    // No frame runs between the request and the destruction, so the load is still pending. The
    // failure callback has to fire within this call, because status is read straight after it.
    engine::Object::DestroyImmediate(resources);
    EXPECT_EQ(status, "AssetError: the resource component was destroyed") << "no caller waits for ever";
}

TEST_F(FrameworkManagersTest, HiddenInstancesBeyondTheCapacityOrPastTheirTimeAreDestroyed) {
    entities->ShowEntity(1, nullptr, "Assets/Game/Entity/Crate.prefab", "Props", 0, {});
    entities->ShowEntity(2, nullptr, "Assets/Game/Entity/Crate.prefab", "Props", 0, {});
    // Id 2 is taken although its entity is still loading, so the duplicate is refused at the call
    // itself and not through a failure event.
    EXPECT_THROW(entities->ShowEntity(2, nullptr, "Assets/Game/Entity/Crate.prefab", "Props", 0, {}),
                 fw::FrameworkException);
    EXPECT_TRUE(entities->IsLoadingEntity(1));
    RunFrames(3);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(entities->EntityCount(), 2);
    EXPECT_EQ(resources->ReferenceCount("Assets/Game/Entity/Crate.prefab"), 1)
        << "one reference keeps the template cached, however many shows";
    // Hiding takes effect without a frame: the first hide leaves one hidden instance, the second
    // makes two, and the capacity brings that back to one.
    entities->HideEntity(1);
    entities->HideEntity(2);
    fw::EntityGroup* group = entities->GetEntityGroup("Props");
    EXPECT_EQ(group->HiddenInstanceCount(), 1) << "capacity 1: the older hidden instance is destroyed";
    RunFrames(90); // 1.5 s: past the expire time, and a sweep has run
    EXPECT_EQ(group->HiddenInstanceCount(), 0);

    entities->ShowEntity(3, nullptr, "Assets/Game/Entity/Missing.prefab", "Props", 0, {});
    RunFrames(3);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(
        failed[0],
        "Load entity 'Assets/Game/Entity/Missing.prefab' failed, status 'NotExist': no such asset file");
}

namespace {
// Shared by the procedures below and outlives them, so the shutdown step can still be read after
// the framework object is destroyed. The fixture does not reset it; a test has to clear it before
// use.
std::vector<std::string> steps;
struct Launch final : fw::ProcedureBase {
    void OnEnter(fw::ProcedureComponent&) override { steps.push_back("Launch.enter"); }
    void OnUpdate(fw::ProcedureComponent& owner, float, float) override;
    void OnLeave(fw::ProcedureComponent&, bool isShutdown) override {
        steps.push_back(isShutdown ? "Launch.shutdown" : "Launch.leave");
    }
};
struct Menu final : fw::ProcedureBase {
    void OnInit(fw::ProcedureComponent&) override { steps.push_back("Menu.init"); }
    void OnEnter(fw::ProcedureComponent&) override { steps.push_back("Menu.enter"); }
    void OnLeave(fw::ProcedureComponent&, bool isShutdown) override {
        steps.push_back(isShutdown ? "Menu.shutdown" : "Menu.leave");
    }
};
void Launch::OnUpdate(fw::ProcedureComponent& owner, float, float) {
    steps.push_back("Launch.update");
    owner.ChangeProcedure<Menu>();
}
struct Unknown final : fw::ProcedureBase {};
} // namespace

TEST_F(FrameworkManagersTest, TheProcedureMachineEntersTheEntranceAndChangesFromInsideAProcedure) {
    steps.clear();
    auto* procedures = object->AddComponent<fw::ProcedureComponent>();
    procedures->AddProcedure(std::make_unique<Launch>(), true);
    procedures->AddProcedure(std::make_unique<Menu>());
    EXPECT_THROW(procedures->AddProcedure(std::make_unique<Menu>()), fw::FrameworkException);
    RunFrames(2);
    // Two frames are enough to enter Launch, update it once and change to Menu. Menu is
    // initialised before the entrance is entered, and its later updates leave no trace because it
    // records none.
    EXPECT_EQ(steps, (std::vector<std::string>{"Menu.init", "Launch.enter", "Launch.update", "Launch.leave",
                                               "Menu.enter"}));
    EXPECT_NE(procedures->GetProcedure<Menu>(), nullptr);
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<Menu>());
    EXPECT_THROW(procedures->ChangeProcedure<Unknown>(), fw::FrameworkException);
    // Takes the procedure component with it, and Menu, being current, is left with isShutdown set.
    // The fixture's component pointers dangle from here on; TearDown uses none of them.
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(steps.back(), "Menu.shutdown");
}

TEST_F(FrameworkManagersTest, TheBaseComponentSetsTheGameSpeed) {
    auto* base = object->AddComponent<fw::BaseComponent>();
    EXPECT_EQ(fw::ComponentRegistry::Get<fw::BaseComponent>(), base);
    // The speed reaches the engine's time scale within the call, with no frame needed.
    base->SetGameSpeed(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    base->PauseGame();
    EXPECT_TRUE(base->IsGamePaused());
    base->ResumeGame();
    EXPECT_EQ(base->GameSpeed(), 1.0f);
}
