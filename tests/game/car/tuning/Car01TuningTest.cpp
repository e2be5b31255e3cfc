#include "game/AssetTypes.h"
#include "game/car/GameUtility.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/components/CarPointerControl3D.h"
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
        // s to the shorter stretches the levels hold, for the record.
        float at250 = 0.0f, at300 = 0.0f;
    };

    // `wants` tells from the pointer control whether the bot presses now. With `needle` the car
    // runs the 3D pointer (every variant but A) on the shipped Pointer3D template, updated each frame
    // as the entity manager would; otherwise the 2D gauge.
    Race Run(const std::function<bool(const CarPointerControl&)>& wants, bool needle = false) {
        context.variantA = !needle;
        GameUtility::AddCarReadyComponents(car);
        for (int i = 0; i < 50; ++i) // 1 s on the start line
            Frame();
        GameUtility::AddCarBoostStageComponents(car);
        auto* control = car->GetComponent<CarPointerControl>(CarPointerControl::UniqueId());
        EXPECT_NE(control, nullptr);
        Car3DPointerEntity* pointer = needle ? ShowPointer(control) : nullptr;
        const float startZ = body->position().z;
        Race race;
        bool down = false;
        int step = 0;
        while (body->position().z - startZ < kStretch && step < 3000) {
            const bool press = control && wants(*control);
            if (press != down) {
                events->Fire(this, press ? static_cast<fw::GameEventArgs*>(
                                               Game::GameEvent::OnPlayerTouchDownEventArgs::Create(nullptr))
                                         : Game::GameEvent::OnPlayerTouchUpEventArgs::Create(nullptr));
                down = press;
            }
            if (pointer) pointer->OnUpdate(kDt, kDt);
            Frame();
            ++step;
            const float travelled = body->position().z - startZ;
            if (race.at250 == 0.0f && travelled >= 250.0f) race.at250 = static_cast<float>(step) * kDt;
            if (race.at300 == 0.0f && travelled >= 300.0f) race.at300 = static_cast<float>(step) * kDt;
        }
        race.seconds = static_cast<float>(step) * kDt;
        race.endSpeed = body->velocity().z;
        race.shifts = shifts;
        return race;
    }
    // The Pointer3D template shown and handed to the car's 3D pointer control.
    Car3DPointerEntity* ShowPointer(CarPointerControl* control) {
        auto* control3D = dynamic_cast<CarPointerControl3D*>(control);
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Pointer3D.prefab");
        EXPECT_NE(control3D, nullptr);
        EXPECT_NE(prefab, nullptr);
        if (!control3D || !prefab) return nullptr;
        auto* pointer = prefab->Instantiate()->GetComponent<Car3DPointerEntity>();
        EXPECT_NE(pointer, nullptr);
        if (!pointer) return nullptr;
        pointer->OnInit({});
        pointer->OnShow({});
        control3D->OnPointerEntityShown(pointer);
        return pointer;
    }
    // The 2D gauge's angle, or -1 while it falls back after a shift.
    static float GaugeAngle(const CarPointerControl& control) {
        const auto* gauge = dynamic_cast<const CarPointerControl2D*>(&control);
        return gauge && !gauge->IsShifting() ? gauge->PointerAngle() : -1.0f;
    }
    void Print(const char* style, const Race& race) const {
        std::printf("Car01 on the %.0f m stretch, %s shifting: %.2f s, %.0f km/h at the end, %zu shifts "
                    "(250 m in %.2f s, 300 m in %.2f s)\n",
                    static_cast<double>(kStretch), style, static_cast<double>(race.seconds),
                    static_cast<double>(race.endSpeed * 3.6f), race.shifts.size(),
                    static_cast<double>(race.at250), static_cast<double>(race.at300));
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
        const auto& wants = style.wants;
        races.push_back(Run([&wants](const CarPointerControl& c) { return wants(GaugeAngle(c)); }));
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

// The 3D needle of the other variants, on the shipped Pointer3D: a bot that taps whenever the
// needle is in its style's window (for Late: as soon as it shows, at the range's start).
TEST_F(Car01TuningTest, WithThe3DNeedleTheStylesKeepTheirOrder) {
    std::vector<Race> races;
    for (ShiftType style : {ShiftType::Perfect, ShiftType::Good, ShiftType::Late}) {
        SCOPED_TRACE(static_cast<int>(style));
        if (!races.empty()) LoadCar();
        races.push_back(Run([style](const CarPointerControl& c) { return c.GetShiftType() == style; }, true));
        Print(style == ShiftType::Perfect ? "3D needle, Perfect"
              : style == ShiftType::Good  ? "3D needle, Good"
                                          : "3D needle, Late",
              races.back());
        ASSERT_EQ(races.back().shifts.size(), 5u);
        for (const auto& s : races.back().shifts)
            EXPECT_EQ(s.type, style);
    }
    EXPECT_GE(races[0].seconds, 8.0f);
    EXPECT_LE(races[0].seconds, 15.0f);
    EXPECT_GT(races[1].seconds, races[0].seconds + 1.5f);
    EXPECT_GT(races[2].seconds, races[1].seconds + 1.5f);
}

} // namespace
} // namespace car_test
