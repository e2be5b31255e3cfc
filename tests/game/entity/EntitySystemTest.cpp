/*
 * Follows an entity from a show request to its reuse: the request returns an id at once, the
 * prefab loads over later frames, and the finished logic reaches a callback or an awaited result.
 * Hiding puts the instance into its group, where the next show of the same prefab picks it up.
 * Failed, stopped and ungrouped requests are covered too. Several tests also check that the pooled
 * callback record is given back, whichever way a request ends.
 */
#include "tests/game/core/LaunchFixture.h"

#include "game/core/SystemBase.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/GameEntity.h"
#include "game/entity/GameEntityLogic.h"
#include "game/util/ExtensionUtility.h"
#include "platform/app/EntityEvents.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/FieldVisitor.h"

#include <stdexcept>

using Game::Entity::EntitySystem;
using Game::Entity::EntityUtility;
using Game::Entity::GameEntityLogic;

namespace {

// The counters tell a newly built instance from a reused one: inits grows once per instance,
// recycles with each hide.
class CarLogic final : public GameEntityLogic {
public:
    float mass = 1.0f;
    int inits = 0;
    int recycles = 0;
    // Links the prefab's "mass" entry to the member; the default of 1 shows whether the value 1200
    // was really read.
    void Visit(engine::FieldVisitor& v) override { v.Field("mass", mass); }
    void OnInit(const fw::UserData& userData) override {
        GameEntityLogic::OnInit(userData);
        ++inits;
    }
    void OnRecycle() override {
        GameEntityLogic::OnRecycle();
        ++recycles;
    }
};

// A second logic class, used to ask for one type and receive another.
class OtherLogic final : public GameEntityLogic {};

class EntitySystemTest : public GameTest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // Prefabs name their components by these strings, so the types must be registered before a
        // prefab is loaded.
        asset::TypeRegistry::RegisterComponent<CarLogic>("CarLogic");
        asset::TypeRegistry::RegisterComponent<OtherLogic>("OtherLogic");
        Write("Assets/Game/Entity/Car.prefab",
              R"({"root": {"name": "Car", "components": [{"type": "CarLogic", "fields": {"mass": 1200}}],
                            "children": [{"name": "Body"}]}})");
        Write("Assets/Game/Entity/Sign.prefab",
              R"({"root": {"name": "Sign", "components": [{"type": "OtherLogic"}]}})");
        // The file exists and is valid JSON, but true is no number, so this fails while the object
        // is being built and not while it is loaded.
        Write("Assets/Game/Entity/Broken.prefab",
              R"({"root": {"name": "Car", "components": [{"type": "CarLogic", "fields": {"mass": true}}]}})");
        fw::EntityGroupSettings car;
        car.name = "Car";
        // Room for one hidden instance is enough for the reuse test to get the same object back.
        car.instanceCapacity = 1;
        entities->AddEntityGroup(car);
        system = Game::SystemBase::Create<EntitySystem>();
    }
    EntitySystem* system = nullptr;
};

} // namespace

TEST_F(EntitySystemTest, AShownEntityArrivesInALaterFrameFromItsTemplate) {
    // Starts as null so that the check right after the request can prove the callback did not run
    // inside the call.
    GameEntityLogic* shown = nullptr;
    const int first = EntityUtility::ShowEntity("Car", "Car", [&](GameEntityLogic* l) { shown = l; });
    EXPECT_EQ(first, 1) << "IDs count from 1";
    EXPECT_TRUE(system->IsEntityLoading(first));
    EXPECT_EQ(shown, nullptr) << "never inside the call";
    RunUntil([&] { return shown != nullptr; });
    ASSERT_NE(shown, nullptr);
    auto* car = dynamic_cast<CarLogic*>(shown);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->mass, 1200.0f);
    EXPECT_TRUE(car->Available());
    EXPECT_EQ(car->inits, 1);
    ASSERT_NE(car->Entity(), nullptr);
    EXPECT_EQ(car->Entity()->Id(), first);
    EXPECT_EQ(car->Entity()->EntityAssetName(), "Assets/Game/Entity/Car.prefab");
    EXPECT_NE(dynamic_cast<Game::Entity::GameEntity*>(car->Entity()), nullptr);
    // The instance hangs under its group's helper object, not at the top of the scene.
    EXPECT_EQ(car->transform()->parent(), entities->GetEntityGroup("Car")->Helper()->transform());
    EXPECT_FALSE(system->IsEntityLoading(first));
    // No record may stay in use once the callback has run, or each show would leak one from the
    // pool.
    EXPECT_EQ(fw::ReferencePool::GetInfo<EntitySystem::ShowEntityCallbacks>().usingReferenceCount, 0);
}

TEST_F(EntitySystemTest, AHiddenEntityWaitsInItsGroupAndIsReusedByTheNextShow) {
    auto firstShow = EntityUtility::ShowEntityAsync<CarLogic>("Car", "Car");
    RunUntil([&] { return firstShow.IsCompleted(); });
    CarLogic* car = firstShow.Result();
    ASSERT_NE(car, nullptr);
    Game::Utility::ExtensionUtility::Hide(car);
    // Hiding null is allowed and does nothing.
    Game::Utility::ExtensionUtility::Hide(nullptr);
    EXPECT_FALSE(car->Available());
    EXPECT_EQ(car->recycles, 1);
    // A hidden entity gives up its id, and 0 marks that it has none; the object itself lives on in
    // the group.
    EXPECT_EQ(car->Entity()->Id(), 0);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_EQ(entities->GetEntityGroup("Car")->HiddenInstanceCount(), 1);

    auto again = EntityUtility::ShowEntityAsync<CarLogic>("Car", "Car");
    RunUntil([&] { return again.IsCompleted(); });
    EXPECT_EQ(again.Result(), car) << "the pooled instance is shown again";
    EXPECT_EQ(car->inits, 1) << "a reused instance is not initialised again";
    EXPECT_TRUE(car->Available());
    EXPECT_TRUE(car->gameObject()->activeSelf());
    // The object is the same but the id is new, so an id kept from the first show does not refer
    // to this one.
    EXPECT_EQ(car->Entity()->Id(), 2);

    // The Sign prefab carries OtherLogic, so the show succeeds and only the requested type does
    // not fit. That gives a null result, not a fault.
    auto sign = EntityUtility::ShowEntityAsync<CarLogic>("Sign", "Car");
    RunUntil([&] { return sign.IsCompleted(); });
    EXPECT_EQ(sign.Result(), nullptr) << "a logic of another class reads as null";
}

TEST_F(EntitySystemTest, AFailedShowReachesTheAwaitingCallerAsAFailure) {
    // The two requests fail at different stages, one because the file does not exist and one on a
    // field of the wrong type, yet both must end as faulted tasks.
    auto missing = EntityUtility::ShowEntityAsync("NoSuchCar", "Car");
    auto broken = EntityUtility::ShowEntityAsync("Broken", "Car");
    RunUntil([&] { return missing.IsCompleted() && broken.IsCompleted(); });
    ASSERT_TRUE(missing.IsFaulted());
    ASSERT_TRUE(broken.IsFaulted());
    // Reading the result of a faulted task throws the failure on to the caller.
    EXPECT_THROW(broken.Result(), std::runtime_error);
    EXPECT_TRUE(Logged("Assets/Game/Entity/NoSuchCar.prefab' failed, status 'NotExist'"));
    EXPECT_TRUE(
        Logged("Assets/Game/Entity/Broken.prefab: Car (CarLogic): mass: expected a number, found true"));
    // The failure path has to return the callback records too, for both requests.
    EXPECT_EQ(fw::ReferencePool::GetInfo<EntitySystem::ShowEntityCallbacks>().usingReferenceCount, 0);
    EXPECT_EQ(entities->GetEntityGroup("Car")->Helper()->transform()->childCount(), 0)
        << "nothing of the broken template stays";
}

TEST_F(EntitySystemTest, StoppingALoadingShowCancelsItAndOddIdsDoNothing) {
    bool shown = false;
    // The stop below comes before any frame has run, while the request is still loading.
    const int id = EntityUtility::ShowEntity("Car", "Car", [&](GameEntityLogic*) { shown = true; });
    EntityUtility::TryStopEntityLoading(id);
    // Gives the load time to finish, so that a request which was not really cancelled would call
    // back here.
    RunFrames(4);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(system->IsEntityLoading(id));
    EXPECT_EQ(fw::ReferencePool::GetInfo<EntitySystem::ShowEntityCallbacks>().usingReferenceCount, 0)
        << "the stopped request's record went back to its pool";
    EntityUtility::TryStopEntityLoading(id); // finished: nothing
    // Ids count from 1, so 0 and negative numbers name no entity, and 12345 was never handed out;
    // all are ignored.
    system->HideEntity(0);
    system->HideEntity(-3);
    EntityUtility::HideEntity(12345);

    // No frame runs before the check, so this failure must be raised during the request itself.
    auto other = EntityUtility::ShowEntityAsync("Car", "NoSuchGroup");
    EXPECT_TRUE(other.IsFaulted()) << "an unknown group fails at once, with the framework's message";
}

TEST(EntityUtilityWithoutSystemTest, ShowingWithoutAnEntitySystemGivesMinusOne) {
    // This test stands outside the fixture, and the reset removes any system left by earlier
    // tests, so none is there to take the request.
    engine::Runtime::Reset();
    // -1 cannot be mistaken for a real id. The awaited form has no id to return and reports the
    // same situation as a fault.
    EXPECT_EQ(EntityUtility::ShowEntity("Car", "Car", nullptr), -1);
    auto show = EntityUtility::ShowEntityAsync("Car", "Car");
    EXPECT_TRUE(show.IsFaulted());
}
