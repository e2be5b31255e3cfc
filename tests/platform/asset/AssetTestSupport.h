/*
 * Gives the asset tests sample types, their registration and a content root per test. Gear,
 * TestSetting, OtherSetting and Probe name their fields in Visit, which the JSON reader and writer
 * walk; RegisterTypes ties the type names found in files to the C++ types. ContentFixture makes a
 * temporary root, empties the asset cache and registers the types before a test writes its files
 * with Write.
 */
#pragma once

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace assettest {

// A setting record with one of each field kind a setting asset holds.
struct Gear {
    float ratio = 1.0f;
    int topSpeed = 10;
    // The strings are the document's keys; renaming one changes which documents load, as a key no
    // Field call names is an error.
    void Visit(engine::FieldVisitor& v) {
        v.Field("ratio", ratio);
        v.Field("topSpeed", topSpeed);
    }
};

enum class Mode { Water = 0, Slope = 1, Air = 2 };

struct TestSetting {
    bool enabled = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    math::Vector3 offset;
    math::AnimationCurve curve = math::AnimationCurve::Linear(0, 0, 1, 1);
    Mode mode = Mode::Water;
    Gear first;
    std::vector<Gear> gears;
    std::vector<float> weights;
    // Written in a document as an asset path or null. It points to const because the cached object
    // is shared by its users.
    std::shared_ptr<const TestSetting> fallback;
    float length = 1.0f;

    void Visit(engine::FieldVisitor& v) {
        v.Field("length", length, engine::FieldRange::Above(0));
        v.Field("enabled", enabled);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("curve", curve);
        v.Field("mode", mode);
        v.Field("first", first);
        v.Field("gears", gears);
        v.Field("weights", weights);
        v.Field("fallback", fallback);
    }
};

struct OtherSetting {
    int value = 0;
    void Visit(engine::FieldVisitor& v) { v.Field("value", value); }
};

// A component with object and asset references and a few plain fields.
class Probe : public engine::Behaviour {
public:
    float radius = 0.3f;
    int id = 0;
    engine::Ref<engine::Transform> forcePoint;
    engine::Ref<Probe> partner;
    std::shared_ptr<const TestSetting> setting;
    std::vector<engine::Ref<engine::Transform>> points;
    // Field values as Awake saw them.
    float radiusAtAwake = -1.0f;
    bool partnerAtAwake = false;

    // The two AtAwake fields are left out, so a document cannot set them; the starting -1 in
    // radiusAtAwake shows that Awake has not run.
    void Visit(engine::FieldVisitor& v) override {
        v.Field("radius", radius);
        v.Field("id", id);
        v.Field("forcePoint", forcePoint);
        v.Field("partner", partner);
        v.Field("setting", setting);
        v.Field("points", points);
    }
    void Awake() override {
        radiusAtAwake = radius;
        partnerAtAwake = static_cast<bool>(partner);
    }
};

// Runs in each SetUp, so registering the same name again has to be accepted.
inline void RegisterTypes() {
    asset::TypeRegistry::RegisterRecord<TestSetting>("TestSetting");
    asset::TypeRegistry::RegisterRecord<OtherSetting>("OtherSetting");
    asset::TypeRegistry::RegisterComponent<Probe>("Probe");
}

// A content root of its own in a temporary folder, with files written by the test.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("gr_assets_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Game");
        asset::AssetPath::SetRoot(root.string());
        // The cache is static and goes by asset path, and the same path can hold other content in
        // the next test.
        asset::AssetDatabase::UnloadAll();
        RegisterTypes();
    }
    void TearDown() override {
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        engine::Runtime::Reset();
        std::filesystem::remove_all(root);
    }
    // `assetPath` is "Assets/Game/...".
    void Write(const std::string& assetPath, const std::string& text) {
        // Skips the 7 characters of "Assets/": "Assets/Game/a.asset" becomes root/Game/a.asset. A
        // path shorter than that makes substr throw.
        const auto file = root / assetPath.substr(7);
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return; binary mode keeps newlines as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root;
};

} // namespace assettest
