// The NO2 speed cap's multiplier on the slope: the Power row's NO2MaxSpeedMultiplier for the
// player's power level under variant logic A, 1 otherwise; a missing row stops the attach.

#include "game/car/CarEntity.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/data/GameDataSystem.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "game/track/No2SpeedCap.h"
#include "game/track/Slope.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/app/EventComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/data/TableBytes.h"
#include "tests/game/track/WaterCar.h"

#include <gtest/gtest.h>

namespace {

using Game::SystemBase;
using Game::Car::CarSlopePowerControl;
using Game::GameSystem::GameDataSystem;
using Game::GameVariant::GameVariantLogic;
using Game::GameVariant::GameVariantSystem;

// Prepares a save at power level 3, a Power table with three rows, a current slope and a car that
// already has the direction control. Only the power control is left for the test to attach.
class SpeedCapTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        RunFrame();
        // Rows 1 to 3: NO2MaxSpeedMultiplier = 1 + id / 500.
        Table::PowerUpgradeTable::Parse(GameTest::PowerBytes({1, 2, 3}));
        data = SystemBase::Create<GameDataSystem>(folder.File("save.dat"), std::vector<std::uint8_t>{'k'});
        data->PowerLevel(3);

        auto* slope = engine::GameObject::Create("Slope")->AddComponent<Game::Level::Slope>();
        // Fills the slope's slopeSetting field in place of a scene file. This has to happen before
        // the slope becomes current and a control reads its setting.
        water_test::Wire wire;
        wire.assets["slopeSetting"] = std::make_shared<Game::Car::Setting::SlopeSetting>();
        slope->Visit(wire);
        slope->OnSceneLoadComplete();

        engine::GameObject* object = engine::GameObject::Create("Car01");
        auto* body = object->AddComponent<physics::Rigidbody>();
        object->AddComponent<physics::BoxCollider>();
        car = object->AddComponent<Game::Car::CarEntity>();
        // The power control reads the body's velocity as it is attached, so the car needs its
        // Rigidbody before that.
        car->SetRigidbody(body);
        car->OnInit({});
        car->OnShow({});
        car->AddComponent(new Game::Car::CarSlopeDynamicControl());
    }
    void TearDown() override {
        // The table is static and would otherwise keep these rows for later tests.
        Table::PowerUpgradeTable::Clear();
        GameCoreFixture::TearDown();
    }
    // The multiplier is settled at attach, so the old control is replaced by a new one that sees
    // the present variant and table. The first call has no control to remove and relies on
    // RemoveComponent accepting that.
    float AttachedMultiplier() {
        car->RemoveComponent(CarSlopePowerControl::UniqueId());
        car->AddComponent(new CarSlopePowerControl());
        return car->GetComponent<CarSlopePowerControl>(CarSlopePowerControl::UniqueId())
            ->MaxSpeedMultiplier();
    }

    GameTest::ScratchFolder folder;
    GameDataSystem* data = nullptr;
    Game::Car::CarEntity* car = nullptr;
};

TEST_F(SpeedCapTest, OnlyVariantLogicATakesThePowerRowsMultiplier) {
    EXPECT_FLOAT_EQ(AttachedMultiplier(), 1.0f) << "the default game";
    const Game::GameVariant::VariantConfig logicB{"LogicB", "LogicB", GameVariantLogic::B, 10};
    auto* variant = SystemBase::Create<GameVariantSystem>(&logicB);
    EXPECT_FLOAT_EQ(AttachedMultiplier(), 1.0f) << "logic B";
    // Logic B has to be gone before logic A is created, so that CurrentLogic answers for A.
    variant->RemoveSelf();

    const Game::GameVariant::VariantConfig logicA{"LogicA", "LogicA", GameVariantLogic::A, 10};
    SystemBase::Create<GameVariantSystem>(&logicA);
    ASSERT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::A);
    // The save is at level 3, so row 3 applies: 1 + 3/500 = 1.006.
    EXPECT_FLOAT_EQ(AttachedMultiplier(), 1.0f + 3.0f / 500.0f);
    EXPECT_FLOAT_EQ(Game::Car::No2MaxSpeedMultiplier(), 1.0f + 3.0f / 500.0f) << "the water's too";

    // A level the table has no row for (a save from a longer table) stops the attach with the
    // table's error.
    Table::PowerUpgradeTable::Parse(GameTest::PowerBytes({1, 2}));
    // The save still says 3 while the table now ends at 2, which makes sure that the attach below
    // meets a missing row.
    ASSERT_EQ(data->PowerLevel(), 3);
    car->RemoveComponent(CarSlopePowerControl::UniqueId());
    try {
        car->AddComponent(new CarSlopePowerControl());
        // Without this line an attach that threw nothing would pass the test.
        ADD_FAILURE() << "attached without a Power row";
    } catch (const std::runtime_error& e) {
        // The text names the id looked up, so a search for the wrong level would fail here too.
        EXPECT_STREQ(e.what(), "PowerUpgrade表没有id 3,请检查");
    }
}

} // namespace
