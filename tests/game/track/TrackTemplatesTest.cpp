/*
 * Drives the shipped car over the shipped slope, trampoline, jump platform and velocity setter, so
 * that the references stored in the prefabs are tested along with the code. A driving case lays a
 * flat road, lets the car settle for 30 frames, gives it a speed and the components under test,
 * then calls Frame in a loop and watches what the car does. Frame steps the car's components first
 * and the player loop after them. Another case drives nothing and checks which components each
 * level type gets.
 */
#include "TrackTestSupport.h"

#include "game/AssetTypes.h"
#include "game/car/components/CarForceInAir.h"
#include "game/level/LevelType.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "game/track/CarTrampolineHandler.h"
#include "game/track/JumpPlatTrigger.h"
#include "game/track/TrackStageComponents.h"
#include "game/track/Trampoline.h"
#include "game/track/VelocitySetter.h"
#include "game/util/GameLayer.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"

#include <cmath>

using Game::Car::CarEntity;
using Game::Car::CarSlopeDynamicControl;
using Game::Car::CarSlopePowerControl;
using Game::Car::CarTrampolineHandler;
using Game::Car::TrackStageComponents;
using Game::Level::LevelType;
using Game::Level::Slope;
using math::Vector3;

namespace track_test {
namespace {

// The shipped track templates, and the shipped Car01 coasting on a slope level built from them.
class TrackTemplatesTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        Game::RegisterAssetTypes();
    }
    void TearDown() override {
        // The fixture's objects are torn down while the assets they came from are still loaded.
        TrackFixture::TearDown();
        asset::AssetDatabase::UnloadAll();
    }
    static engine::GameObject* Instantiate(const char* path, const Vector3& position) {
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>(path);
        engine::GameObject* object = prefab ? prefab->Instantiate() : nullptr;
        if (object) object->transform()->SetPosition(position);
        // Colliders follow a moved transform only once the physics world is synced. Without this
        // the first step could meet the object at the prefab's own place.
        physics::Physics::SyncTransforms();
        return object;
    }
    // The shipped car, shown, with what the deceleration stage puts before the track's components.
    CarEntity* MakeCar01(const Vector3& position) {
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Car01.prefab");
        engine::GameObject* object = prefab ? prefab->Instantiate() : nullptr;
        if (!object) return nullptr;
        object->transform()->SetPosition(position);
        // car and body are the fixture's fields, so Frame acts on this car from here on.
        car = object->GetComponent<CarEntity>();
        body = car->Rigidbody();
        car->OnInit({});
        car->OnShow({});
        AddNo2Components(*car);
        return car;
    }
    // A flat road on the Road layer, its top at y = 0, from z0 to z1.
    static void MakeFlatRoad(float z0, float z1) {
        auto* road = engine::GameObject::Create("Road");
        road->SetLayer(Game::Utility::GameLayer::Road);
        // Centred at y -0.5 with a height of 1, the box has its top at 0. In z it is centred
        // between the ends: -200 and 0 give a centre of -100 and a length of 200.
        road->transform()->SetPosition({0.0f, -0.5f, (z0 + z1) * 0.5f});
        road->AddComponent<physics::BoxCollider>()->SetSize({12.0f, 1.0f, z1 - z0});
        physics::Physics::SyncTransforms();
    }
    // One frame as the entity manager runs it.
    void Frame() {
        // The car's components run before the player loop, so what they set on the body is there
        // when the loop moves it.
        car->OnUpdate(kDt, kDt);
        engine::PlayerLoop::RunFrame(kDt);
    }
};

TEST_F(TrackTemplatesTest, Car01CoastsDownTheSlopeAlongItsRoadAndComesToRestPastTheRaceEnd) {
    engine::GameObject* slopeObject =
        Instantiate("Assets/Game/Entity/Track/Slope.prefab", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(slopeObject, nullptr);
    auto* slope = slopeObject->GetComponent<Slope>();
    ASSERT_NE(slope, nullptr);
    ASSERT_NE(slope->SlopeSetting(), nullptr);
    // Makes this the current slope, without which the deceleration stage would leave out the slope
    // components.
    slope->OnSceneLoadComplete();
    // The acceleration stretch ends at the slope's top edge; the race ends on the run-out.
    MakeFlatRoad(-200.0f, 0.0f);
    // The descent is 240 m along its face, about 235 m in z, so a race end at 300 lies beyond its
    // foot on the level run-out.
    testing_fields::WriteFields(*sceneManager, {{"raceEndPositionZ", 300.0}});
    ASSERT_NE(MakeCar01({0.0f, 0.5f, -30.0f}), nullptr);
    for (int frame = 0; frame < 30; ++frame)
        Frame(); // settle on the road
    // Set before the components are added, because the power control takes its starting speed from
    // the body at that moment.
    body->SetVelocity({0.0f, 0.0f, 35.0f});
    TrackStageComponents::AddCarDecelerationComponents(car, LevelType::Slope);
    ASSERT_TRUE(car->ContainComponent(CarTrampolineHandler::UniqueId()));
    ASSERT_TRUE(car->ContainComponent(CarSlopeDynamicControl::UniqueId()));
    ASSERT_TRUE(car->ContainComponent(CarSlopePowerControl::UniqueId()));
    const auto* dynamic = car->GetComponent<CarSlopeDynamicControl>(CarSlopeDynamicControl::UniqueId());

    // The road direction on the 12 deg descent, about (0, -0.208, 0.978).
    const Vector3 descent{0.0f, -std::sin(12.0f * 3.14159265f / 180.0f),
                          std::cos(12.0f * 3.14159265f / 180.0f)};
    bool rodeTheDescent = false;
    float lowest = 0.0f;
    int frame = 0;
    // Runs until the power control takes itself off the car. The limit of 1500 steps, 30 s at 0.02
    // s each, keeps a car that never stops from hanging the test.
    for (; frame < 1500 && car->ContainComponent(CarSlopePowerControl::UniqueId()); ++frame) {
        Frame();
        const Vector3 p = car->transform()->position();
        // A NaN would make the comparisons below false and so skip their checks without a word,
        // which is why it fails here first.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << frame;
        lowest = std::min(lowest, p.y);
        // The window leaves out the top edge at 0 and the foot at about 235, where the pitch of
        // the road changes.
        if (p.z > 40.0f && p.z < 200.0f) {
            rodeTheDescent = true;
            // A dot product of 0.999 allows about 2.6 deg between the two directions, and the 0.99
            // for the car's heading allows about 8 deg.
            EXPECT_GT(Vector3::Dot(dynamic->RoadDirection(), descent), 0.999f) << "z " << p.z;
            EXPECT_GT(Vector3::Dot(car->transform()->forward(), descent), 0.99f) << "z " << p.z;
            EXPECT_NEAR(std::abs(p.x), 0.0f, 1.0f) << "stays on its lane";
        }
    }
    EXPECT_TRUE(rodeTheDescent);
    EXPECT_FALSE(car->ContainComponent(CarSlopePowerControl::UniqueId())) << "still driving after " << frame;
    // The height expected of this position is -240 x sin 12 deg + 0.5, about -49.4.
    const Vector3 rest = car->transform()->position();
    EXPECT_GT(rest.z, 300.0f);
    // At 50 m/s^2 a car needs v x v / 100 metres to stop, so 30 m are enough for speeds up to
    // about 54 m/s.
    EXPECT_LT(rest.z, 330.0f) << "the speed runs down at 50 m/s^2 past the race end";
    // On the run-out, about 50 m below the top.
    EXPECT_NEAR(rest.y, -240.0f * std::sin(12.0f * 3.14159265f / 180.0f) + 0.5f, 1.0f);
    EXPECT_LT(body->velocity().z, 0.5f);
}

TEST_F(TrackTemplatesTest, TheTrackStageSetsDependOnTheLevelType) {
    ASSERT_NE(MakeCar01({0.0f, 0.5f, 0.0f}), nullptr);
    struct Case {
        LevelType type;
        bool slope, air;
    };
    engine::GameObject* slopeObject =
        Instantiate("Assets/Game/Entity/Track/Slope.prefab", {0.0f, 0.0f, 50.0f});
    // The slope is current for all three types, so the Water and Air cases show that the level
    // type decides, not merely the presence of a slope.
    slopeObject->GetComponent<Slope>()->OnSceneLoadComplete();
    for (const Case c : {Case{LevelType::Water, false, false}, Case{LevelType::Slope, true, false},
                         Case{LevelType::Air, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TrackStageComponents::AddCarDecelerationComponents(car, c.type);
        EXPECT_TRUE(car->ContainComponent(CarTrampolineHandler::UniqueId()));
        EXPECT_EQ(car->ContainComponent(CarSlopeDynamicControl::UniqueId()), c.slope);
        EXPECT_EQ(car->ContainComponent(CarSlopePowerControl::UniqueId()), c.slope);
        EXPECT_EQ(car->ContainComponent(Game::Car::CarForceInAir::UniqueId()), c.air);
        // All four ids are removed whether or not the type added them, so that each type, and the
        // check after the loop, starts without leftovers.
        for (int id : {CarTrampolineHandler::UniqueId(), CarSlopeDynamicControl::UniqueId(),
                       CarSlopePowerControl::UniqueId(), Game::Car::CarForceInAir::UniqueId()})
            car->RemoveComponent(id);
    }
    // A slope level whose scene has no Slope coasts without the slope components.
    slopeObject->GetComponent<Slope>()->OnSceneUnLoad();
    TrackStageComponents::AddCarDecelerationComponents(car, LevelType::Slope);
    EXPECT_TRUE(car->ContainComponent(CarTrampolineHandler::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarSlopePowerControl::UniqueId()));
}

TEST_F(TrackTemplatesTest, TheShippedTrampolineThrowsCar01AlongItsBounceDirectionOnce) {
    engine::GameObject* object =
        Instantiate("Assets/Game/Entity/Track/Trampoline.prefab", {0.0f, 0.0f, 20.0f});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->layer(), Game::Utility::GameLayer::Trampoline);
    auto* trampoline = object->GetComponent<Game::Level::Trampoline>();
    ASSERT_NE(trampoline, nullptr);
    ASSERT_NE(trampoline->Animator(), nullptr);
    ASSERT_EQ(trampoline->BounceEffectFxs().size(), 1u);
    ASSERT_NE(trampoline->BounceEffectFxs()[0].get(), nullptr);
    // The effect has to be still before the hit, or finding it playing afterwards would prove
    // nothing.
    EXPECT_FALSE(trampoline->BounceEffectFxs()[0]->isPlaying());
    // The throw has to lead both upwards and forwards along the track.
    EXPECT_GT(trampoline->BounceDirection().y, 0.5f);
    EXPECT_GT(trampoline->BounceDirection().z, 0.5f);

    MakeFlatRoad(-50.0f, 200.0f);
    ASSERT_NE(MakeCar01({0.0f, 0.5f, 0.0f}), nullptr);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    car->AddComponent(new CarTrampolineHandler());
    body->SetVelocity({0.0f, 0.0f, 25.0f});
    const auto* handler = car->GetComponent<CarTrampolineHandler>(CarTrampolineHandler::UniqueId());
    float highest = 0.0f;
    bool bounced = false;
    // 60 steps of 0.02 s at 25 m/s cover about 30 m, enough to reach the trampoline at z 20.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        // The first record marks the hit. The velocity is read in that same frame, before gravity
        // has had time to wear down the upward speed.
        if (!bounced && !handler->TrampolineUsedRecords().empty()) {
            bounced = true;
            const Vector3 v = body->velocity();
            EXPECT_GT(v.y, 10.0f) << "thrown upwards";
            EXPECT_TRUE(trampoline->BounceEffectFxs()[0]->isPlaying());
        }
        highest = std::max(highest, car->transform()->position().y);
        // Checked on every frame, because a car that touches the trampoline for several frames
        // must still be recorded only once.
        EXPECT_LE(handler->TrampolineUsedRecords().size(), 1u);
    }
    EXPECT_TRUE(bounced);
    // A car that only rolled on would stay near the road at y 0, so a height of 4 m has to come
    // from the throw.
    EXPECT_GT(highest, 4.0f);
}

TEST_F(TrackTemplatesTest, TheShippedJumpPlatformAndVelocitySetterAreWired) {
    engine::GameObject* jump =
        Instantiate("Assets/Game/Entity/Track/JumpPlatform.prefab", {0.0f, 0.0f, 30.0f});
    ASSERT_NE(jump, nullptr);
    std::vector<Game::Level::JumpPlatTrigger*> triggersFound;
    jump->GetComponentsInChildren(triggersFound);
    // Makes sure that index 0 below exists and that the platform has a single trigger.
    ASSERT_EQ(triggersFound.size(), 1u);
    EXPECT_LT(triggersFound[0]->AngleLimit().min, triggersFound[0]->AngleLimit().max);
    EXPECT_GT(triggersFound[0]->ConstTime(), 0.0f);

    engine::GameObject* pad =
        Instantiate("Assets/Game/Entity/Track/VelocitySetter.prefab", {0.0f, 0.0f, 100.0f});
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->CompareTag(Game::Level::VelocitySetter::kTag));
    auto* setter = pad->GetComponent<Game::Level::VelocitySetter>();
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(setter->Director(), nullptr);
    ASSERT_NE(setter->Collider(), nullptr);
    // As a trigger the pad lets the car drive through, where a solid collider would block it.
    EXPECT_TRUE(setter->Collider()->isTrigger());

    // Car01 drives over the kicker (the platform announces the jump) and onto the pad (which sets
    // the car's speed).
    MakeFlatRoad(-50.0f, 300.0f);
    ASSERT_NE(MakeCar01({0.0f, 0.5f, 0.0f}), nullptr);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    car->AddComponent(new CarTrampolineHandler());
    body->SetVelocity({0.0f, 0.0f, 30.0f});
    bool launchedBySetter = false;
    float highestOverKicker = 0.0f;
    // 200 steps of 0.02 s at 30 m/s cover about 120 m, which takes in the pad at z 100. The loop
    // ends early once the pad has acted, so that later steps cannot change the velocity again.
    for (int frame = 0; frame < 200 && !launchedBySetter; ++frame) {
        Frame();
        const Vector3 p = car->transform()->position();
        // The window begins at the platform and ends well before the pad, so that height gained
        // from the pad is not counted.
        if (p.z > 30.0f && p.z < 70.0f) highestOverKicker = std::max(highestOverKicker, p.y);
        const Vector3 expected = setter->Director()->forward() * setter->Speed();
        // The pad is recognised by its result: the velocity has to come within 0.5 m/s of the
        // director's forward times the set speed, so direction and size both have to match.
        launchedBySetter = (body->velocity() - expected).magnitude() < 0.5f;
    }
    EXPECT_GE(jumps.size(), 1u);
    // Up the 2.5 m face on its wheels and off the lip into the air.
    EXPECT_GT(highestOverKicker, 3.2f);
    EXPECT_TRUE(launchedBySetter);
}

} // namespace
} // namespace track_test
