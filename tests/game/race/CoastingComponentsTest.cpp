// The deceleration stage's coasting set by level type, on a car assembled in code: the track's
// components (trampolines and velocity setters everywhere, the slope's on slope levels, the air
// control on air levels) beside the stage's own.

#include "game/car/CarEntity.h"
#include "game/car/components/CarForceInAir.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/core/Framework.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "game/track/CarTrampolineHandler.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/Slope.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/FieldAccess.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Car;
using Game::Level::LevelType;

// A car with a body and a collider in an otherwise empty scene. The scene manager supplies the
// level type, and each level type is tried on the same car, so the cases depend on the components
// being removed in between.
class CoastingComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Lv");
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        // One frame runs with the framework in place before the scene manager, the slope and the
        // car are created.
        engine::PlayerLoop::RunFrame(0.02f);
        scene = engine::GameObject::Create("SceneManager")->AddComponent<Game::Level::SceneManager>();
        slope = engine::GameObject::Create("Slope")->AddComponent<Game::Level::Slope>();
        // Called by hand because the scene is created empty here and no level load announces its
        // completion.
        slope->OnSceneLoadComplete();

        engine::GameObject* object = engine::GameObject::Create("Car01");
        auto* body = object->AddComponent<physics::Rigidbody>();
        object->AddComponent<physics::BoxCollider>();
        car = object->AddComponent<CarEntity>();
        car->SetRigidbody(body);
        car->OnInit({});
        car->OnShow({});
    }
    void TearDown() override { engine::Runtime::Reset(); }

    Game::Level::SceneManager* scene = nullptr;
    Game::Level::Slope* slope = nullptr;
    CarEntity* car = nullptr;
};

TEST_F(CoastingComponentsTest, EachLevelTypeCoastsWithItsOwnTrackComponents) {
    struct Case {
        // The flags say what must be present and also what must be absent: slope stands for two
        // components, water and air for one each.
        LevelType type;
        bool slope, water, air;
    };
    for (const Case c :
         {Case{LevelType::Water, false, true, false}, Case{LevelType::Slope, true, false, false},
          Case{LevelType::Air, false, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // No level is loaded, so the type is written straight into the scene manager's field. The
        // assertion after it stops the test if the write did not take effect, since the
        // expectations would then be checked against the wrong level type.
        testing_fields::WriteFields(*scene, {{"levelType", static_cast<double>(c.type)}});
        ASSERT_EQ(scene->LevelType(), c.type);
        Game::Race::RaceDecelerationStageSystem::AddCoastingComponents(*car);
        EXPECT_TRUE(car->ContainComponent(CarNo2Consumer::UniqueId()));
        EXPECT_TRUE(car->ContainComponent(CarTrampolineHandler::UniqueId()));
        EXPECT_EQ(car->ContainComponent(CarSlopeDynamicControl::UniqueId()), c.slope);
        EXPECT_EQ(car->ContainComponent(CarSlopePowerControl::UniqueId()), c.slope);
        EXPECT_EQ(car->ContainComponent(CarWaterDetector::UniqueId()), c.water);
        EXPECT_EQ(car->ContainComponent(CarForceInAir::UniqueId()), c.air) << "NO2 works in the air";
        // The next level type starts from a bare car. Left in place, the water detector from the
        // first round would still be there in the slope round, which expects none.
        car->RemoveAllComponents();
    }
}

} // namespace
