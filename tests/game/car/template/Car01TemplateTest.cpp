/*
 * Two tests instantiate the Car01 prefab and judge what it holds by running it. The fixture builds
 * a scene with the framework object in it; a test then loads the prefab, takes its CarEntity, and
 * calls OnInit and OnShow by hand before stepping frames. The first test puts a box road under the
 * car and watches its height, tilt, speed and springs while it settles. The second needs no road:
 * it compares the car's effect lists with expected sizes and checks that particle systems and
 * animator wait until they are triggered.
 */
#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/setting/CarSetting.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using math::Vector3;

// The shipped car template, dropped from 0.3 m above its rest height onto a flat box road on the
// wheels' ray layer. A lightly damped suspension (the old ratio of about 0.05) is still bouncing by
// centimetres after 2 s; the shipped one has stopped.
class Car01TemplateTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr int kRoadLayer = 7;

    // The order matters to the tests: asset types are registered and the framework object has
    // lived through one frame before a test body loads the prefab and shows the car.
    void SetUp() override {
        engine::Runtime::Reset();
        Game::RegisterAssetTypes();
        engine::Scene::Create("Lv");
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
};

TEST_F(Car01TemplateTest, TheCarDroppedOnAFlatRoadStandsSettledOnItsFourWheelsAfterTwoSeconds) {
    auto* road = engine::GameObject::Create("Road");
    road->SetLayer(kRoadLayer);
    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0. The root's y can
    // therefore be read directly as its height above the road.
    road->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<physics::BoxCollider>()->SetSize({20.0f, 1.0f, 60.0f});

    auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Car01.prefab");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* object = prefab->Instantiate();
    ASSERT_NE(object, nullptr);
    auto* car = object->GetComponent<Game::Car::CarEntity>();
    ASSERT_NE(car, nullptr);
    // The template rests with its root about 0.5 m above the road; start 0.3 m higher.
    object->transform()->SetPosition({0.0f, 0.8f, 0.0f});
    car->OnInit({});
    car->OnShow({});

    ASSERT_NE(car->Rigidbody(), nullptr);
    ASSERT_NE(car->FrontForcePoint(), nullptr);
    ASSERT_NE(car->RearForcePoint(), nullptr);
    ASSERT_NE(car->No2ForceDirection(), nullptr);
    // Fatal on purpose: this loop and the one after the drop index the controllers from 0 to 3.
    ASSERT_EQ(car->AllWheelControllers().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(car->AllWheelControllers()[i], nullptr) << "wheel " << i;
        ASSERT_NE(car->AllWheelViewTransforms()[i], nullptr) << "wheel " << i;
    }
    EXPECT_LT(car->CenterOfMassOffset().y, 0.0f);

    physics::Rigidbody* body = car->Rigidbody();
    // Starts at the drop height of 0.8 and can only fall, so it ends as the deepest point sampled
    // in the two seconds, not the resting height.
    float lowest = object->transform()->position().y;
    float heightAt15 = 0.0f;
    // Stays true once set, so a single wheel bottoming out in a single sampled frame, most likely
    // on landing, fails the test even if the car settles well afterwards.
    bool bottomedOut = false;
    for (int step = 0; step < 100; ++step) { // 2 s
        engine::PlayerLoop::RunFrame(kDt);
        lowest = std::min(lowest, object->transform()->position().y);
        for (auto* wheel : car->AllWheelControllers())
            bottomedOut = bottomedOut || wheel->IsBottomOut();
        // Step 74 is the 75th frame, and 75 x 0.02 s = 1.5 s. The remaining 25 frames make up the
        // half second over which the height may change by no more than 2 mm.
        if (step == 74) heightAt15 = object->transform()->position().y;
    }

    const float height = object->transform()->position().y;
    EXPECT_FALSE(bottomedOut);
    EXPECT_GT(lowest, 0.3f); // fully compressed springs would hold the root 0.29 m up
    EXPECT_NEAR(height, heightAt15, 0.002f) << "still moving over the last half second";
    // Accepts a resting height from 0.42 to 0.58 m. The narrow check is the one on movement; this
    // one only ties the result to the template's rest height.
    EXPECT_NEAR(height, 0.5f, 0.08f);
    EXPECT_LT(body->velocity().magnitude(), 0.03f);
    EXPECT_LT(body->angularVelocity().magnitude(), 0.03f);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9995
    // allows a tilt of about 1.8 degrees in any direction.
    EXPECT_GT(Vector3::Dot(object->transform()->up(), Vector3::up), 0.9995f);
    EXPECT_NEAR(object->transform()->position().x, 0.0f, 0.01f);
    EXPECT_NEAR(object->transform()->position().z, 0.0f, 0.02f);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* wheel = car->AllWheelControllers()[i];
        EXPECT_TRUE(wheel->IsGrounded()) << "wheel " << i;
        // The lower bound shows that the wheel carries part of the car's weight rather than just
        // touching the road; the upper bound leaves at least 40 % of the spring's travel for
        // bumps.
        const float compression = wheel->Suspension().SpringCompressionPercent();
        EXPECT_GT(compression, 0.1f) << "wheel " << i;
        EXPECT_LT(compression, 0.6f) << "wheel " << i;
    }
}

TEST_F(Car01TemplateTest, TheEffectRecordNamesEveryEffectAndNoneRunsUntilPlayed) {
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Car01.prefab");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* object = prefab->Instantiate();
    auto* car = object->GetComponent<Game::Car::CarEntity>();
    ASSERT_NE(car, nullptr);
    car->OnInit({});
    car->OnShow({});
    // Gives an effect that starts by itself 0.2 s to do so; checking straight after OnShow could
    // miss it.
    for (int i = 0; i < 10; ++i)
        engine::PlayerLoop::RunFrame(kDt);

    const Game::Car::FxProperty& fx = car->CarFX();
    // Pairs a list with its expected size and a label for the failure trace: four entries for the
    // tire effects, two for the exhaust ones. A prefab that gains or loses an effect needs its
    // number changed here.
    const struct {
        const char* name;
        const Game::Car::FxProperty::ParticleList& list;
        std::size_t size;
    } lists[] = {{"tireFlame", fx.TireFlame(), 4},
                 {"tireSmoke", fx.TireSmoke(), 4},
                 {"exhaustFlame", fx.ExhuastFlame(), 2},
                 {"exhaustSmoke", fx.ExhaustSmoke(), 2},
                 {"no2Exhaust", fx.NO2Exhaust(), 2}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(l.list.size(), l.size);
        for (const auto& system : l.list) {
            // Must be fatal, since the next line dereferences the entry.
            ASSERT_TRUE(system);
            EXPECT_FALSE(system->isPlaying()) << system->gameObject()->name() << " waits to be played";
        }
    }
    ASSERT_EQ(fx.TireMark().size(), 4u);
    for (const auto& mark : fx.TireMark())
        EXPECT_TRUE(mark);
    ASSERT_NE(fx.NO2LineParticle(), nullptr);
    EXPECT_FALSE(fx.NO2LineParticle()->isPlaying());
    ASSERT_NE(fx.VictoryFireWork(), nullptr);
    EXPECT_FALSE(fx.VictoryFireWork()->isPlaying());
    ASSERT_NE(fx.NO2Animator(), nullptr);
    // The state before the trigger is checked first; otherwise an animator already in NO2 would
    // pass the check after it.
    EXPECT_TRUE(fx.NO2Animator()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    fx.NO2Animator()->SetTrigger("NO2ON");
    engine::PlayerLoop::RunFrame(kDt);
    // One frame is enough to react to the trigger but perhaps not to finish a blend, so being on
    // the way and having arrived both count.
    EXPECT_TRUE(fx.NO2Animator()->IsInTransition(0) ||
                fx.NO2Animator()->GetCurrentAnimatorStateInfo(0).IsName("NO2"));
    EXPECT_EQ(car->ExhaustSmoke().size(), 2u) << "what the water stops";
    EXPECT_EQ(car->CarSetting().GearInfos().size(), 5u) << "the template carries its tuning";
}

} // namespace
