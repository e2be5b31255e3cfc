/*
 * Checks reading and writing of objects through their Visit method, and the setting files
 * AssetDatabase loads on top of it. The first tests pass JSON straight to ReadFields and
 * WriteFields; later ones write files into the fixture's content root and load them by asset path.
 * Error tests run the call through ErrorOf and compare the start of the message, which names the
 * file, then the field path if there is one, then the fault.
 */
#include "AssetTestSupport.h"

#include "platform/asset/AssetError.h"
#include "platform/asset/JsonFields.h"

#include <cmath>
#include <limits>

using asset::AssetDatabase;
using asset::AssetError;
using asset::Json;
using assettest::Mode;
using assettest::OtherSetting;
using assettest::TestSetting;

namespace {

class JsonFieldsTest : public assettest::ContentFixture {};

// The message of the AssetError that `fn` throws ("" when it throws none).
template <class Fn>
std::string ErrorOf(Fn fn) {
    try {
        fn();
    } catch (const AssetError& e) {
        // Copied into the returned string before the exception object goes away. Other exception
        // types pass through and fail the test.
        return e.what();
    }
    return {};
}

} // namespace

TEST_F(JsonFieldsTest, EveryFieldKindRoundTripsThroughWriteAndRead) {
    TestSetting s;
    // The values set here differ from the defaults, so a field that is lost on the way out or back
    // shows up as its default.
    s.enabled = true;
    s.count = -7;
    s.speed = 0.1f;
    s.label = "漂移";
    s.offset = {1, 2.5f, -3};
    // JSON has no number for infinity, so the tangent travels as the string "Infinity" and must
    // come back infinite.
    s.curve = math::AnimationCurve({{0, 0, 0, std::numeric_limits<float>::infinity()}, {2, 5, 1, 1}});
    s.mode = Mode::Air;
    s.first.ratio = 3.25f;
    s.gears = {{2.0f, 40}, {1.5f, 80}};
    s.weights = {0.25f, 0.75f};
    const Json written = asset::WriteFields(s);
    // As a double, 0.1f would print as 0.10000000149011612; the writer has to go by float
    // precision.
    EXPECT_EQ(written["speed"].dump(), "0.1") << "floats are written in their shortest form";
    EXPECT_EQ(written["curve"][0]["outTangent"], "Infinity");

    TestSetting back;
    asset::ReadFields(written, back, {"mem", {}, {}});
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.count, -7);
    EXPECT_EQ(back.speed, 0.1f);
    EXPECT_EQ(back.label, "漂移");
    EXPECT_EQ(back.offset, s.offset);
    ASSERT_EQ(back.curve.length(), 2);
    EXPECT_TRUE(std::isinf(back.curve[0].outTangent));
    EXPECT_EQ(back.curve[1].value, 5.0f);
    EXPECT_EQ(back.mode, Mode::Air);
    EXPECT_EQ(back.first.ratio, 3.25f);
    ASSERT_EQ(back.gears.size(), 2u);
    EXPECT_EQ(back.gears[1].topSpeed, 80);
    EXPECT_EQ(back.weights, s.weights);
    // Covers what the checks above leave out, such as the remaining curve values and fallback.
    EXPECT_EQ(asset::WriteFields(back), written) << "writing what was read gives the same document";
}

TEST_F(JsonFieldsTest, FieldsTheDocumentLeavesOutKeepTheirDefaults) {
    TestSetting s;
    // Defaults survive inside nested records too: first takes topSpeed 3 and keeps ratio 1.
    asset::ReadFields(Json::parse(R"({"count": 9, "first": {"topSpeed": 3}})"), s, {});
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(s.speed, 1.5f);
    EXPECT_EQ(s.first.topSpeed, 3);
    EXPECT_EQ(s.first.ratio, 1.0f);
}

TEST_F(JsonFieldsTest, MalformedFieldsNameTheFileTheFieldAndTheFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Field paths use a dot for a nested record and [i] for a list place, counted from 0:
    // gears[1].ratoi is in the second gear. Values are not converted: 1.5 is not cut to 1, 1 is
    // not taken for true, and 3000000000 is refused because a 32-bit int ends at 2147483647.
    const Case cases[] = {
        {R"({"cout": 1})", "f.asset: cout: unknown field"},
        {R"({"count": 1.5})", "f.asset: count: expected a whole number, found 1.5"},
        {R"({"count": 3000000000})",
         "f.asset: count: the number 3000000000 is out of range for a whole number"},
        {R"({"speed": "fast"})", "f.asset: speed: expected a number, found \"fast\""},
        {R"({"enabled": 1})", "f.asset: enabled: expected true or false, found 1"},
        {R"({"offset": [1, 2]})", "f.asset: offset: expected [x, y, z], found [1,2]"},
        {R"({"gears": [{"ratio": 1}, {"ratoi": 2}]})", "f.asset: gears[1].ratoi: unknown field"},
        {R"({"gears": [{"ratio": 1}, 5]})", "f.asset: gears[1]: expected an object of fields, found 5"},
        {R"({"first": {"topSpeed": "x"}})", "f.asset: first.topSpeed: expected a whole number, found \"x\""},
        {R"({"weights": [1, null]})", "f.asset: weights[1]: expected a number, found null"},
        {R"({"curve": [{"time": 0}]})", "f.asset: curve[0]: a key needs \"time\" and \"value\""},
        {R"({"curve": [{"time": 0, "value": 1, "slope": 2}]})", "f.asset: curve[0].slope: unknown field"},
        {R"({"fallback": 3})", "f.asset: fallback: expected an asset path or null, found 3"},
        {R"({"fallback": "Assets/Game/missing.asset"})",
         "f.asset: fallback: Assets/Game/missing.asset: no such asset file"},
        {R"([1])", "f.asset: expected an object of fields, found [1]"},
        {R"({"length": 0})", "f.asset: length: must be above 0, found 0"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf([&] {
            TestSetting s;
            asset::ReadFields(Json::parse(c.json), s, {"f.asset", {}, {}});
        });
        // Compares as many characters as the row gives, so a message may go on with more detail.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.json;
    }
}

TEST_F(JsonFieldsTest, SettingAssetsLoadByTheirTypeNameAndFollowAssetReferences) {
    Write("Assets/Game/Setting/Base.asset", R"({"type": "TestSetting", "fields": {"count": 1}})");
    Write("Assets/Game/Setting/Main.asset",
          R"({"type": "TestSetting", "fields": {"count": 2, "fallback": "Assets/Game/Setting/Base.asset"}})");
    // Loading Main follows its fallback and loads Base on the way; "type" picks the record
    // registered under that name.
    auto main = AssetDatabase::Load<TestSetting>("Assets/Game/Setting/Main.asset");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->count, 2);
    ASSERT_NE(main->fallback, nullptr);
    EXPECT_EQ(main->fallback->count, 1);
    EXPECT_EQ(main->fallback, AssetDatabase::Load<TestSetting>("Assets/Game/Setting/Base.asset"))
        << "one cached object per asset path";
    EXPECT_EQ(AssetDatabase::PathOf(main.get()), "Assets/Game/Setting/Main.asset");
    // The writer turns the pointer back into its path, which works because the database remembers
    // where the object came from.
    EXPECT_EQ(asset::WriteFields(*main)["fallback"], "Assets/Game/Setting/Base.asset");
}

TEST_F(JsonFieldsTest, MalformedSettingAssetsGiveClearErrors) {
    Write("Assets/Game/a.asset", R"({"type": "NoSuchSetting", "fields": {}})");
    Write("Assets/Game/b.asset", R"({"fields": {}})");
    Write("Assets/Game/c.asset", R"({"type": "TestSetting", "fields": {"count": 1}, "extra": 1})");
    Write("Assets/Game/d.asset", "{\"type\": \"TestSetting\",\n \"fields\": {\"count\": }}");
    Write("Assets/Game/e.asset", R"({"type": "OtherSetting", "fields": {}})");
    // f and g point at each other: loading f loads g, which asks for f while it is still loading.
    // The message gains one path for each step.
    Write("Assets/Game/f.asset", R"({"type": "TestSetting", "fields": {"fallback": "Assets/Game/g.asset"}})");
    Write("Assets/Game/g.asset", R"({"type": "TestSetting", "fields": {"fallback": "Assets/Game/f.asset"}})");
    // The type check also applies to references: e is a valid file but holds an OtherSetting.
    Write("Assets/Game/h.asset", R"({"type": "TestSetting", "fields": {"fallback": "Assets/Game/e.asset"}})");
    Write("Assets/Game/i.asset",
          R"({"type": "TestSetting", "fields": {"count": 1, "first": {}, "count": 2}})");
    struct Case {
        const char* path;
        const char* message;
    };
    // No file is written for x.unknownkind, yet the error is about the missing loader, so the
    // suffix is checked before the file.
    const Case cases[] = {
        {"Assets/Game/a.asset", "Assets/Game/a.asset: type: unknown record type \"NoSuchSetting\""},
        {"Assets/Game/b.asset", "Assets/Game/b.asset: type: a setting asset names its record type"},
        {"Assets/Game/c.asset", "Assets/Game/c.asset: extra: unknown field"},
        {"Assets/Game/d.asset", "Assets/Game/d.asset: invalid JSON at line 2"},
        {"Assets/Game/e.asset", "Assets/Game/e.asset: holds a OtherSetting, not a TestSetting"},
        {"Assets/Game/f.asset", "Assets/Game/f.asset: fallback: Assets/Game/g.asset: fallback: "
                                "Assets/Game/f.asset: asset reference cycle"},
        {"Assets/Game/h.asset", "Assets/Game/h.asset: fallback: Assets/Game/e.asset: holds a OtherSetting"},
        {"Assets/Game/i.asset", "Assets/Game/i.asset: count: the key is written twice in one object"},
        {"Assets/Game/x.unknownkind",
         "Assets/Game/x.unknownkind: no loader for files ending in \".unknownkind\""},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf([&] { AssetDatabase::Load<TestSetting>(c.path); });
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
    }
    EXPECT_FALSE(AssetDatabase::IsLoaded("Assets/Game/a.asset")) << "a failed load leaves nothing cached";
    EXPECT_FALSE(AssetDatabase::IsLoaded("Assets/Game/f.asset"));
}

TEST_F(JsonFieldsTest, ObjectReferencesOutsideAScenesOrTemplateAreRefused) {
    assettest::Probe* probe = engine::GameObject::Create("P")->AddComponent<assettest::Probe>();
    asset::VisitableRef<engine::Component> v(*probe);
    EXPECT_EQ(ErrorOf([&] {
                  asset::ReadFields(Json::parse(R"({"partner": "X"})"), v, {"f", {}, {}});
              }),
              "f: partner: object references are only allowed inside a scene or template");
}

TEST_F(JsonFieldsTest, LoadersRegisteredForAKindServeItsFiles) {
    struct Mesh {
        std::string text;
    };
    // The suffix, dot included, picks the loader. The result need not have a Visit method, as the
    // loader gets the file's bytes and builds the object itself.
    AssetDatabase::RegisterLoader<Mesh>(".mesh", [](const asset::LoadContext& c) {
        auto m = std::make_shared<Mesh>();
        m->text = c.bytes;
        return m;
    });
    Write("Assets/Game/Model/box.mesh", "8 vertices");
    EXPECT_EQ(AssetDatabase::Load<Mesh>("Assets/Game/Model/box.mesh")->text, "8 vertices");
    // rfind with start 0 can match only at the beginning, so a result of 0 means the message
    // starts with this text.
    EXPECT_EQ(ErrorOf([&] {
                  AssetDatabase::Load<TestSetting>("Assets/Game/Model/box.mesh");
              }).rfind("Assets/Game/Model/box.mesh: holds a ", 0),
              0u);
}
