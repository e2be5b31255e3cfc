/*
 * Checks the JSON form of scenes and object templates by building it into live engine objects.
 * Text goes in as content files or as strings, is parsed into a SceneAsset or Prefab, and Build or
 * Instantiate then makes the objects that the tests inspect by path. The fixture writes one car
 * template and the settings asset it refers to, and the tests use that car directly, through a
 * scene, or through another template. Further tests hold malformed input to exact error texts, and
 * write built objects back to text to compare the result with its source.
 */
#include "AssetTestSupport.h"

#include "platform/asset/AssetError.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"

using asset::AssetDatabase;
using asset::AssetError;
using asset::Prefab;
using asset::SceneAsset;
using assettest::Probe;

namespace {

// Writes the shared car template before each test, so a test only has to write the scene or
// template that varies. The expected values below (radius 0.5, id 2, layer 8, force points at z
// 1.2 and -1.2) come from the text in SetUp; a change there breaks several tests.
class SceneAssetTest : public assettest::ContentFixture {
protected:
    // The base set-up comes first, before the first Write.
    void SetUp() override {
        ContentFixture::SetUp();
        // The car's probe names this file by its content path, and the count of 4 is read back
        // through that reference to show that the asset itself was loaded.
        Write("Assets/Game/Setting/Wheel.asset", R"({"type": "TestSetting", "fields": {"count": 4}})");
        // A car template: a body with two force points and a probe pointing at them.
        Write("Assets/Game/Entity/Car.prefab", R"({
  "root": {
    "name": "Car", "tag": "Player", "layer": 8,
    "components": [{"type": "Probe", "fields": {"radius": 0.5, "forcePoint": "Body/FrontForcePoint",
                                               "setting": "Assets/Game/Setting/Wheel.asset",
                                               "points": ["Body/FrontForcePoint", "Body/RearForcePoint"]}}],
    "children": [
      {"name": "Body", "position": [0, 0.5, 0], "children": [
        {"name": "FrontForcePoint", "position": [0, 0, 1.2]},
        {"name": "RearForcePoint", "position": [0, 0, -1.2],
         "components": [{"type": "Probe", "fields": {"partner": ".", "id": 2}}]}
      ]}
    ]
  }
})");
    }

    std::string BuildError(const std::string& scenePath) {
        try {
            auto scene = AssetDatabase::Load<SceneAsset>(scenePath);
            scene->Build(*engine::Scene::Create("Level"));
        } catch (const AssetError& e) {
            return e.what();
        }
        return {};
    }
};

} // namespace

// The scene has three roots: a plain object, a car with overrides and a car without. The first car
// shows what an override changes and what it leaves alone, the second that the template was not
// altered by the first. Override keys are paths below the template's root, with "" for the root
// itself.
TEST_F(SceneAssetTest, ATemplateInstanceWithOverridesLoadsIntoTheRightObjectsAndFields) {
    // References resolve once every object of the file exists.
    Write(
        "Assets/Game/Scene/Lv1.scene",
        R"({"objects": [)"
        R"({"name": "Start", "position": [0, 0, 5], "children": [{"name": "Marker", "components": [{"type": "Probe"}]}]},)"
        R"({"template": "Assets/Game/Entity/Car.prefab", "name": "PlayerCar", "position": [1, 2, 3],)"
        R"( "overrides": {)"
        R"(  "": {"components": {"Probe": {"radius": 0.75, "partner": "Start/Marker"}}},)"
        R"(  "Body/FrontForcePoint": {"position": [0, 0, 1.5], "active": false},)"
        R"(  "Body/RearForcePoint": {"components": {"Probe": {"id": 7}}}},)"
        R"( "children": [{"name": "Antenna"}]},)"
        R"({"template": "Assets/Game/Entity/Car.prefab"}]})");
    engine::Scene* scene = engine::Scene::Create("Lv1");
    // Roots come back in file order, so roots[2] is the second car. That index is used below
    // because its name, "Car", comes from the template and not from the scene.
    const auto roots = AssetDatabase::Load<SceneAsset>("Assets/Game/Scene/Lv1.scene")->Build(*scene);
    ASSERT_EQ(roots.size(), 3u);

    engine::GameObject* car = scene->Find("PlayerCar");
    ASSERT_NE(car, nullptr);
    // Tag and layer are not given by the scene, so they come from the template, while the name and
    // position in the scene entry replace the template's.
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_EQ(car->layer(), 8);
    EXPECT_EQ(car->transform()->localPosition(), math::Vector3(1, 2, 3));
    auto* probe = car->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->radius, 0.75f);
    EXPECT_EQ(probe->radiusAtAwake, 0.75f) << "Awake runs after the fields and overrides are in";
    // The partner was already resolved when Awake ran, even though it lives in a different root of
    // the scene.
    EXPECT_TRUE(probe->partnerAtAwake);
    // The path in an override starts at a root of the scene, "Start/Marker", whereas the paths
    // inside the template, such as "Body/FrontForcePoint", start below the template's own root.
    EXPECT_EQ(probe->partner.get(), scene->Find("Start/Marker")->GetComponent<Probe>());
    EXPECT_EQ(probe->forcePoint.get(), scene->Find("PlayerCar/Body/FrontForcePoint")->transform());
    ASSERT_EQ(probe->points.size(), 2u);
    // The list keeps its order: entry 0 is the front point and entry 1 the rear one.
    EXPECT_EQ(probe->points[1].get(), scene->Find("PlayerCar/Body/RearForcePoint")->transform());
    ASSERT_NE(probe->setting, nullptr);
    EXPECT_EQ(probe->setting->count, 4);

    // The path lookup has to reach this object although the override has made it inactive; a
    // lookup that skipped inactive objects would return null here.
    engine::GameObject* front = scene->Find("PlayerCar/Body/FrontForcePoint");
    EXPECT_FALSE(front->activeSelf());
    EXPECT_EQ(front->transform()->localPosition(), math::Vector3(0, 0, 1.5f));
    auto* rear = scene->Find("PlayerCar/Body/RearForcePoint")->GetComponent<Probe>();
    // The override turns id from 2 into 7 and says nothing of partner, so the partner below must
    // still be the one set by the template.
    EXPECT_EQ(rear->id, 7);
    EXPECT_EQ(rear->partner.get(), probe) << "\".\" in a template names its root, in each instance";
    EXPECT_NE(scene->Find("PlayerCar/Antenna"), nullptr);

    // The second instance has the template's own values and references into its own tree.
    engine::GameObject* plain = roots[2];
    EXPECT_EQ(plain->name(), "Car");
    auto* plainProbe = plain->GetComponent<Probe>();
    EXPECT_EQ(plainProbe->radius, 0.5f);
    // The template's root probe has no partner. A value here would mean that the first car's
    // override had leaked into the shared template.
    EXPECT_EQ(plainProbe->partner.get(), nullptr);
    EXPECT_EQ(plainProbe->forcePoint.get(), plain->transform()->Find("Body/FrontForcePoint"));
    EXPECT_TRUE(plain->transform()->Find("Body/FrontForcePoint")->gameObject()->activeSelf());
}

// RedCar has no objects of its own, only a reference to Car.prefab with a new name and one
// override, so everything else found in an instance has to come through the inner template.
TEST_F(SceneAssetTest, TemplatesInstanceTemplates) {
    Write("Assets/Game/Entity/RedCar.prefab",
          R"({"root": {"template": "Assets/Game/Entity/Car.prefab", "name": "RedCar",
        "overrides": {"Body": {"scale": [2, 2, 2]}}}})");
    auto prefab = AssetDatabase::Load<Prefab>("Assets/Game/Entity/RedCar.prefab");
    // Two instances of one loaded template must be separate trees. The second is the one checked
    // for its references, since a reference kept from the first instance would show up there.
    engine::GameObject* a = prefab->Instantiate();
    engine::GameObject* b = prefab->Instantiate();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "RedCar");
    EXPECT_EQ(a->transform()->Find("Body")->localScale(), math::Vector3(2, 2, 2));
    EXPECT_EQ(b->GetComponent<Probe>()->forcePoint.get(), b->transform()->Find("Body/FrontForcePoint"));
}

// Runs a table of faulty inputs and compares the error texts. The texts are part of the contract:
// whoever edits a content file finds the mistake by them.
TEST_F(SceneAssetTest, EachMalformedSceneOrTemplateNamesTheFileTheObjectAndTheField) {
    // The template names itself as its own template, so following it without a check would never
    // end.
    Write("Assets/Game/Entity/Self.prefab", R"({"root": {"template": "Assets/Game/Entity/Self.prefab"}})");
    Write(
        "Assets/Game/Entity/BadField.prefab",
        R"({"root": {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "fields": {"radius": "big"}}]}]}})");
    // The scene is the full text to parse; the message is the start of the error expected for it.
    struct Case {
        const char* scene;
        const char* message;
    };
    // A message reads file, object path, field. A bad value in a component's field adds the type,
    // as in "A/B (Probe): radius", while a fault in the component entry itself gives its index, as
    // in "components[0].note". An object without a usable name is given by its place,
    // "objects[0]". When the mistake lies inside a template file, the message starts with that
    // file and not with the scene.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         "S.scene: A: components[0].type: unknown component type \"Rocket\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "S.scene: A: colour: unknown field"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"radius": []}}]}]}]})",
         "S.scene: A/B (Probe): radius: expected a number, found []"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"forcePoint": "A/Nowhere"}}]}]})",
         "S.scene: A (Probe): forcePoint: no object at \"A/Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"partner": "A"}, "note": 1}]}]})",
         "S.scene: A: components[0].note: unknown field"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C", "components": [{"type": "Probe", "fields": {"partner": "A/B"}}]}]})",
         "S.scene: C (Probe): partner: the object at \"A/B\" has no component of the field's type"},
        {R"({"objects": [{"position": [0, 0, 0]}]})",
         "S.scene: objects[0].name: every object needs a non-empty name"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "S.scene: A: layer: a layer is 0 to 31"},
        {R"({"objects": [{"template": "Assets/Game/Entity/Car.prefab", "overrides": {"Body/Wheel": {}}}]})",
         "S.scene: Car/Body/Wheel: overrides: the template Assets/Game/Entity/Car.prefab has no object here"},
        {R"({"objects": [{"template": "Assets/Game/Entity/Car.prefab", "overrides": {"Body": {"components": {"Probe": {}}}}}]})",
         "S.scene: Car/Body: components.Probe: the object has no such component"},
        {R"({"objects": [{"template": "Assets/Game/Entity/Car.prefab", "overrides": {"": {"components": {"Probe": {"radius": false}}}}}]})",
         "S.scene: Car (Probe): radius: expected a number, found false"},
        {R"({"objects": [{"template": "Assets/Game/Entity/Missing.prefab"}]})",
         "S.scene: objects[0].template: Assets/Game/Entity/Missing.prefab: no such asset file"},
        {R"({"objects": [{"template": "Assets/Game/Entity/Self.prefab"}]})",
         "Assets/Game/Entity/Self.prefab: root.template: the template Assets/Game/Entity/Self.prefab "
         "instances itself"},
        {R"({"objects": [{"template": "Assets/Game/Entity/BadField.prefab"}]})",
         "Assets/Game/Entity/BadField.prefab: B/C (Probe): radius: expected a number, found \"big\""},
        {R"({"objects": {}})", "S.scene: objects: expected a list, found {}"},
        {R"({"objects": [], "lights": []})", "S.scene: lights: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": "no"}]}]})",
         "S.scene: A: components[0].enabled: expected true or false, found \"no\""},
    };
    for (const Case& c : cases) {
        // Stays empty when nothing is thrown, so an input that is wrongly accepted fails the
        // comparison after the try block.
        std::string message;
        try {
            // Parsing and building share one try block, so the table does not fix which of the two
            // steps has to find a fault.
            auto scene = SceneAsset::Parse("S.scene", c.scene);
            engine::Scene* target = engine::Scene::Create("Level");
            scene->Build(*target);
            EXPECT_EQ(target->rootCount(), 0) << "a failed build leaves nothing behind: " << c.scene;
        } catch (const AssetError& e) {
            message = e.what();
        }
        // Only the beginning is compared, so an error may carry more detail after the expected
        // text. The whole message is printed when the comparison fails.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
    }
}

// Writes an instance to text, parses that text and compares the copy with the values that went in.
// The source is a template on top of a template, so the writer has to pick up values from
// Car.prefab, from RedCar.prefab and from a change made at run time.
TEST_F(SceneAssetTest, AWrittenTreeReadsBackIntoTheSameObjectsFieldsAndReferences) {
    Write("Assets/Game/Entity/RedCar.prefab",
          R"({"root": {"template": "Assets/Game/Entity/Car.prefab", "name": "RedCar",
        "overrides": {"Body": {"scale": [2, 2, 2], "active": false}, "": {"components": {"Probe": {"radius": 0.9}}}}}})");
    engine::GameObject* original =
        AssetDatabase::Load<Prefab>("Assets/Game/Entity/RedCar.prefab")->Instantiate();
    // A behaviour switched off stays off in the copy (a part's collider waiting for the part to fly).
    original->transform()->Find("Body/RearForcePoint")->GetComponent<Probe>()->SetEnabled(false);
    // Written after the rear probe is switched off, so the text must carry that change, which
    // neither template file contains.
    const std::string text = asset::ObjectWriter::WriteTemplate(*original);

    // The text is parsed straight from memory; "Copy.prefab" is a name for it and no such file is
    // written.
    engine::GameObject* copy = Prefab::Parse("Copy.prefab", text)->Instantiate();
    EXPECT_EQ(copy->name(), "RedCar");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    engine::Transform* body = copy->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_EQ(body->localScale(), math::Vector3(2, 2, 2));
    // RedCar overrides Body's scale and active flag but not its position, so the height of 0.5
    // from Car.prefab must come through next to them.
    EXPECT_EQ(body->localPosition(), math::Vector3(0, 0.5f, 0));
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->radius, 0.9f);
    // References must lead into the copy's own tree. One that still led to the original would fail
    // here, although the object there has the same name and path.
    EXPECT_EQ(probe->forcePoint.get(), copy->transform()->Find("Body/FrontForcePoint"));
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1].get(), copy->transform()->Find("Body/RearForcePoint"));
    EXPECT_EQ(probe->setting, original->GetComponent<Probe>()->setting) << "the same asset, by its path";
    EXPECT_EQ(copy->transform()->Find("Body/RearForcePoint")->GetComponent<Probe>()->partner.get(), probe);
    EXPECT_FALSE(copy->transform()->Find("Body/RearForcePoint")->GetComponent<Probe>()->enabled());
    // Only the rear probe was switched off, so the root's probe must not have picked up the flag.
    EXPECT_TRUE(probe->enabled());
    EXPECT_NE(text.find("\"enabled\": false"), std::string::npos) << text;
    EXPECT_EQ(asset::ObjectWriter::WriteTemplate(*copy), text) << "writing what was read gives the same file";

    // A scene: references start with a root's name.
    engine::Scene* scene = engine::Scene::Create("Written");
    const auto roots =
        SceneAsset::Parse("S.scene", R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
        {"name": "C", "components": [{"type": "Probe", "fields": {"forcePoint": "A/B"}}]}]})")
            ->Build(*scene);
    const std::string sceneText = asset::ObjectWriter::WriteScene(roots);
    // B is a child of A, so the path written for it from another root is "A/B", the same form the
    // parser took in.
    EXPECT_NE(sceneText.find("\"forcePoint\": \"A/B\""), std::string::npos) << sceneText;

    // A reference out of the written tree cannot be written.
    original->GetComponent<Probe>()->partner = roots[1]->GetComponent<Probe>();
    try {
        asset::ObjectWriter::WriteTemplate(*original);
        // Reached only when the writer accepts the reference. The probe of C belongs to a
        // different tree, so no path inside RedCar can name it.
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "RedCar (Probe): partner: the reference points outside the objects being written");
    }
}
