/*
 * Runs tuning assets and templates through the real loading path, from JSON text on disk to live
 * components. Each test writes its files under a temporary root, loads them by paths beginning
 * with Assets/, instantiates templates where it needs objects, and then inspects the components or
 * the error text. The engine runtime, the asset database and the asset root are shared by the
 * whole process, so the fixture sets them up before each test and clears them afterwards.
 */
#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/setting/CarSetting.h"
#include "game/car/setting/WheelSuspensionSetting.h"
#include "game/car/wheels/WheelController.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/JsonFields.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using Game::Car::Setting::WheelSuspensionSetting;
using Game::Car::Wheels::WheelController;

namespace {

// Tuning assets of the car, read from files as the content has them.
class SettingAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        // The clock reading in the folder name keeps successive tests and runs from finding each
        // other's files.
        root =
            std::filesystem::temp_directory_path() /
            ("gr_car_assets_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        // This folder stands for Assets/ in asset paths: a file written as
        // Game/Setting/Car/Front.asset is loaded as Assets/Game/Setting/Car/Front.asset.
        asset::AssetPath::SetRoot(root.string());
        Game::RegisterAssetTypes();
        // Front is a valid tuning for the wheel test. Flat has a spring length of 0, which breaks
        // the bound on that field, and serves the refusal test.
        Write(
            "Game/Setting/Car/Front.asset",
            R"({"type": "WheelSuspensionSetting", "fields": {"springMaxLength": 0.4, "springMaxForce": 9000}})");
        Write("Game/Setting/Car/Flat.asset",
              R"({"type": "WheelSuspensionSetting", "fields": {"springMaxLength": 0}})");
    }
    // Works from the live objects outwards: the runtime first, then the loaded assets, then the
    // root path and the files. Unloading matters between tests because they reuse the same Assets/
    // paths, and an asset still held from one test could answer a load in the next.
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load that follows sees the complete file. An existing file of the same name is
        // replaced.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root;
};

} // namespace

TEST_F(SettingAssetTest, ACarTemplateWiresItsBodyWheelsForcePointsAndTuning) {
    Write("Game/Setting/Car/Car01.asset",
          R"({"type": "CarSetting", "fields": {"shiftPostBan": 0.4, "speedProperty": {"baseSpeed": 42}}})");
    // In the CarEntity fields "." refers to the Car01 object itself, which carries the Rigidbody,
    // and "FLView/Calliper" steps down through a child. Only the front left and rear right wheels
    // are named, so that the checks below can tell an empty slot from a filled one.
    Write("Game/Entity/Car/Car01.prefab", R"({"root": {"name": "Car01", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1200}},
        {"type": "CarEntity", "fields": {"rigidbody": ".", "centerOfMassOffset": [0, -0.3, 0.1],
            "frontForcePoint": "FrontForcePoint", "no2ForceDirection": "NO2",
            "frontLeftWheelController": "FL", "rearRightWheelController": "RR",
            "frontLeftWheelViewTransform": "FLView", "leftFrontNonRotatePart": "FLView/Calliper",
            "carSetting": "Assets/Game/Setting/Car/Car01.asset"}}],
      "children": [{"name": "FrontForcePoint", "position": [0, 0, 1.5]}, {"name": "NO2"},
        {"name": "FL", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "."}}]},
        {"name": "RR", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "."}}]},
        {"name": "FLView", "children": [{"name": "Calliper"}]}]}})");
    engine::Scene::Create("Level");
    auto* car = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Car01.prefab")
                    ->Instantiate()
                    ->GetComponent<Game::Car::CarEntity>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->Rigidbody(), nullptr);
    // Read before OnInit, because the configured offset is added to the centre the body already
    // has. Afterwards the starting point could no longer be told apart from the offset.
    const math::Vector3 autoCentre = car->Rigidbody()->centerOfMass();
    car->OnInit({}); // the entity manager creates it once
    EXPECT_NEAR((car->Rigidbody()->centerOfMass() - autoCentre - math::Vector3{0, -0.3f, 0.1f}).magnitude(),
                0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(car->FrontForcePoint()->localPosition().z, 1.5f);
    EXPECT_EQ(car->No2ForceDirection()->gameObject()->name(), "NO2");
    EXPECT_FLOAT_EQ(car->CarSetting().ShiftPostBan(), 0.4f);
    EXPECT_FLOAT_EQ(car->CarSetting().SpeedProperty().BaseSpeed(), 42.0f);
    const auto& wheels = car->AllWheelControllers();
    // The list keeps four places even when wheels are unassigned. Front left stays at 0 and rear
    // right at 3, with null at 1, so an index identifies a wheel position and code walking the
    // list has to allow for null.
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_EQ(wheels[0]->gameObject()->name(), "FL");
    EXPECT_EQ(wheels[1], nullptr);
    EXPECT_EQ(wheels[3]->gameObject()->name(), "RR");
    EXPECT_EQ(car->AllWheelViewTransforms()[0]->gameObject()->name(), "FLView");
    EXPECT_EQ(car->NonRotatePart(0)->gameObject()->name(), "Calliper");
    EXPECT_EQ(car->NonRotatePart(1), nullptr);
}

TEST_F(SettingAssetTest, AWheelTemplateNamesItsSuspensionTuningByAssetPath) {
    Write("Game/Entity/Wheel.prefab",
          R"({"root": {"name": "FrontWheel", "components": [{"type": "WheelController",
        "fields": {"suspension": {"suspensionSetting": "Assets/Game/Setting/Car/Front.asset"}}}]}})");
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Wheel.prefab");
    auto* wheel = prefab->Instantiate()->GetComponent<WheelController>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->Suspension().SpringMaxLength(), 0.4f);
    EXPECT_FLOAT_EQ(wheel->Suspension().SpringMaxForce(), 9000.0f);
    EXPECT_FLOAT_EQ(wheel->Suspension().SpringLength(), 0.4f)
        << "a new tuning starts the spring at full length";
    // Compares addresses, not values: the wheel refers to the very object the database returns for
    // that path, so wheels naming the same asset share one tuning.
    EXPECT_EQ(
        &wheel->Suspension().SuspensionSetting(),
        asset::AssetDatabase::Load<WheelSuspensionSetting>("Assets/Game/Setting/Car/Front.asset").get());

    // Goes the opposite way, from the live component back to JSON. The reference has to come out
    // as the asset path it was read from, not as the tuning's contents.
    asset::VisitableRef<engine::Component> fields(*wheel);
    const asset::Json written = asset::WriteFields(fields, {});
    EXPECT_EQ(written["suspension"]["suspensionSetting"], "Assets/Game/Setting/Car/Front.asset");

    WheelController* fresh = engine::GameObject::Create("Plain")->AddComponent<WheelController>();
    asset::VisitableRef<engine::Component> plain(*fresh);
    EXPECT_TRUE(asset::WriteFields(plain, {})["suspension"]["suspensionSetting"].is_null())
        << "a wheel without a tuning asset lists none";
}

TEST_F(SettingAssetTest, TuningOutOfItsBoundsOrOfAnotherClassIsRefusedNamingTheField) {
    // A well-formed asset on its own; it is wrong only as the target of the suspension field in
    // the template below, which expects another class.
    Write("Game/Setting/Car/Car.asset", R"({"type": "SlopeSetting", "fields": {}})");
    Write("Game/Entity/Bad.prefab", R"({"root": {"name": "W", "components": [{"type": "WheelController",
        "fields": {"suspension": {"suspensionSetting": "Assets/Game/Setting/Car/Car.asset"}}}]}})");
    struct Case {
        const char* path;
        const char* message;
    };
    // The template's message narrows down step by step: the template path, the object and
    // component, the dotted field, the referenced asset and then the reason.
    const Case cases[] = {
        {"Assets/Game/Setting/Car/Flat.asset",
         "Assets/Game/Setting/Car/Flat.asset: springMaxLength: must be above 0, found 0"},
        {"Assets/Game/Entity/Bad.prefab",
         "Assets/Game/Entity/Bad.prefab: W (WheelController): suspension.suspensionSetting: "
         "Assets/Game/Setting/Car/Car.asset: holds a SlopeSetting, not a WheelSuspensionSetting"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so it starts empty for each case. If nothing is thrown it
        // stays empty and the comparison below fails.
        std::string message;
        try {
            const asset::LoadedAsset loaded = asset::AssetDatabase::Load(c.path);
            // A template is also instantiated inside the try, so an error counts whether it comes
            // from loading or from building the objects. For the plain tuning asset As returns
            // null and this step is skipped.
            if (auto prefab = loaded.As<asset::Prefab>()) prefab->Instantiate();
        } catch (const asset::AssetError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
    }
}
