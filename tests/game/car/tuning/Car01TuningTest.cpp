#include "game/AssetTypes.h"
#include "game/car/GameUtility.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/setting/CarSetting.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace car_test {
namespace {

using namespace Game::Car;

// The shipped Car01 with its shipped tuning on a flat road as long as the Showcase's: it settles on
// the start line, gets the boost-stage set (the 2D gauge of variant A) and a bot shifts in one
// style all the way, pressing when the gauge's pointer is where that style presses. The figure is
// the engine time from the race start to the end of the 350 m acceleration stretch.
//
// The figures are printed; `build/debug/tests/game/car/game_car_test --gtest_filter='Car01Tuning*'`
// shows them.
class Car01TuningTest : public CarFixture {
protected:
    static constexpr float kStretch = 350.0f; // m, the Showcase road's acceleration stretch
    static constexpr int kRoadLayer = 7;

    void SetUp() override {
        CarFixture::SetUp();
        Game::RegisterAssetTypes();
        auto* road = engine::GameObject::Create("Road");
        road->SetLayer(kRoadLayer);
        road->transform()->SetPosition({0.0f, -0.5f, 250.0f});
        road->AddComponent<physics::BoxCollider>()->SetSize({12.0f, 1.0f, 600.0f});
        LoadCar();
    }
    void TearDown() override {
        CarFixture::TearDown();
        asset::AssetDatabase::UnloadAll();
    }
    // A fresh car from the template on the start line (the previous one goes).
    void LoadCar() {
        if (car) {
            car->OnHide(false, {});
            engine::Object::Destroy(car->gameObject());
            engine::PlayerLoop::RunFrame(kDt);
        }
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Car01.prefab");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* object = prefab->Instantiate();
        object->transform()->SetPosition({0.0f, 0.6f, 0.0f});
        car = object->GetComponent<CarEntity>();
        ASSERT_NE(car, nullptr);
        body = car->Rigidbody();
        car->OnInit({});
        car->OnShow({});
        shifts.clear();
    }

    struct Race {
        float seconds = 0.0f; // from the race start to the end of the stretch
        float endSpeed = 0.0f;
        std::vector<ShiftRecord> shifts;
    };

    // `wants` tells from the gauge's angle whether the bot presses now.
    template <class Wants>
    Race Run(Wants wants) {
        GameUtility::AddCarReadyComponents(car);
        for (int i = 0; i < 50; ++i) // 1 s on the start line
            Frame();
        GameUtility::AddCarBoostStageComponents(car);
        auto* gauge = car->GetComponent<CarPointerControl2D>(CarPointerControl::UniqueId());
        EXPECT_NE(gauge, nullptr);
        const float startZ = body->position().z;
        Race race;
        bool down = false;
        int step = 0;
        while (body->position().z - startZ < kStretch && step < 3000) {
            const bool press = gauge && !gauge->IsShifting() && wants(gauge->PointerAngle());
            if (press != down) {
                events->Fire(this, press ? static_cast<fw::GameEventArgs*>(
                                               Game::GameEvent::OnPlayerTouchDownEventArgs::Create(nullptr))
                                         : Game::GameEvent::OnPlayerTouchUpEventArgs::Create(nullptr));
                down = press;
            }
            Frame();
            ++step;
        }
        race.seconds = static_cast<float>(step) * kDt;
        race.endSpeed = body->velocity().z;
        race.shifts = shifts;
        return race;
    }
    void Print(const char* style, const Race& race) const {
        std::printf("Car01 on the %.0f m stretch, %s shifting: %.2f s, %.0f km/h at the end, %zu shifts\n",
                    static_cast<double>(kStretch), style, static_cast<double>(race.seconds),
                    static_cast<double>(race.endSpeed * 3.6f), race.shifts.size());
    }
    const Setting::CarSetting& Tuning() const { return car->CarSetting(); }
};

TEST_F(Car01TuningTest, TheShippedCarHasFiveGearsAndEveryComboAColour) {
    EXPECT_EQ(Tuning().GearInfos().size(), 5u) << "the HUD's read-out is \"/6 GEAR\" after 5 shifts";
    // A Perfect shift carries the combo from before it: 0 to 4 over five shifts.
    EXPECT_GE(Tuning().PerfectShiftFXColor().size(), Tuning().GearInfos().size());
    EXPECT_GT(Tuning().ShiftFXConstantTime(), 0.0f);
    EXPECT_GT(Tuning().No2Property().BaseNO2Capacity(), 0.0f);
}

TEST_F(Car01TuningTest, EachShiftingStyleCoversTheStretchInItsOwnClearlyDifferentTime) {
    const float centre = Tuning().PerfectShiftAngle();
    const float perfectLow = centre - Tuning().PerfectShiftRange();
    const float late = Tuning().LateShiftAngle();
    const struct {
        const char* name;
        ShiftType type;
        std::function<bool(float)> wants;
    } styles[] = {
        {"Perfect", ShiftType::Perfect, [centre](float angle) { return angle >= centre - 2.0f; }},
        {"Good", ShiftType::Good, [perfectLow](float angle) { return angle >= perfectLow - 15.0f; }},
        {"Late", ShiftType::Late, [late](float angle) { return angle > late + 2.0f; }},
    };
    std::vector<Race> races;
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        if (!races.empty()) LoadCar();
        races.push_back(Run(style.wants));
        Print(style.name, races.back());
        ASSERT_EQ(races.back().shifts.size(), 5u);
        for (const auto& s : races.back().shifts)
            EXPECT_EQ(s.type, style.type);
    }
    const Race& perfect = races[0];
    const Race& good = races[1];
    const Race& slow = races[2];
    EXPECT_GE(perfect.seconds, 8.0f);
    EXPECT_LE(perfect.seconds, 15.0f);
    EXPECT_LE(good.seconds, 15.0f) << "good shifting still makes it in time";
    EXPECT_GT(good.seconds, perfect.seconds + 1.5f);
    EXPECT_GT(slow.seconds, good.seconds + 1.5f);
    EXPECT_GT(perfect.endSpeed, good.endSpeed * 1.2f);
    EXPECT_GT(good.endSpeed, slow.endSpeed * 1.2f);
}

} // namespace
} // namespace car_test
