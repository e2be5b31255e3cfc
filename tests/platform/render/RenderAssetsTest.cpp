/*
 * Loads scenes, materials, meshes, models and pictures through AssetDatabase and checks the engine
 * objects that come out, then checks that broken files raise an AssetError naming the asset and
 * the cause. The runtime and the database are shared by the whole process, so the fixture empties
 * both before and after each test. A test that needs its own files calls UseScratchRoot before its
 * first Load, which writes them and points AssetPath at them; the demo scene test uses the root
 * already in force.
 */
#include "platform/render/RenderAssets.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/render/ImageFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rendertest {
namespace {

class RenderAssetsTest : public ::testing::Test {
protected:
    // Runs before every test, so RegisterAssetTypes has to tolerate being called repeatedly in one
    // process.
    void SetUp() override {
        render::RegisterAssetTypes();
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    void TearDown() override {
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        engine::Runtime::Reset();
        // scratch_ stays empty in a test that never called UseScratchRoot, and then there is
        // nothing to delete.
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
    }
    // A content root of its own with the given files (asset path → text).
    void UseScratchRoot(const std::vector<std::pair<std::string, std::string>>& files) {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        scratch_ =
            std::filesystem::temp_directory_path() / ("gr_render_assets_" + std::to_string(::getpid()));
        for (const auto& [path, text] : files) {
            // Replaces the 11 characters of "Assets/Game", so "Assets/Game/M/Box.mesh" becomes
            // assets/Game/M/Box.mesh under the scratch folder. The rest begins with a slash and is
            // therefore joined as text: as a path operand it would count as absolute and discard
            // scratch_. Every given path must start with that prefix.
            const auto file = scratch_ / ("assets/Game" + path.substr(std::string("Assets/Game").size()));
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
        }
        asset::AssetPath::SetRoot((scratch_ / "assets").string());
    }
    std::filesystem::path scratch_;
};

// The demo scene as the game ships it: every renderer finds its mesh and materials through the
// database, the camera and the light their fields, the scene its lighting.
TEST_F(RenderAssetsTest, TheDemoSceneBuildsFromItsFiles) {
    auto scene = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/RenderDemo.scene");
    ASSERT_NE(scene, nullptr);
    engine::Scene* target = engine::Scene::Create("RenderDemo");
    const auto roots = scene->Build(*target);
    EXPECT_GT(roots.size(), 10u);
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55.0f);
    ASSERT_NE(engine::Light::mainLight(), nullptr);
    EXPECT_TRUE(engine::RenderSettings::Get().fog);
    int drawn = 0;
    // Walks all renderers alive in the runtime, which are the scene's own because SetUp reset it.
    // A renderer of another kind than MeshRenderer fails the test.
    for (engine::Renderer* r : engine::Renderer::All()) {
        auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
        ASSERT_NE(mr, nullptr);
        EXPECT_NE(mr->GetMesh(), nullptr) << r->gameObject()->name();
        ASSERT_FALSE(mr->sharedMaterials.empty()) << r->gameObject()->name();
        EXPECT_NE(mr->sharedMaterial(), nullptr);
        ++drawn;
    }
    // Without this count an empty renderer list would pass, since the loop would have nothing to
    // check.
    EXPECT_GT(drawn, 10);
    // Shared assets: both balls' sphere is one mesh, loaded once.
    auto a = target->Find("Ball")->GetComponent<engine::MeshFilter>()->sharedMesh();
    auto b = target->Find("Ball2")->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(a, b);
    auto water = target->Find("Water")->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(water->sharedMaterial()->isTransparent());
    EXPECT_EQ(water->shadowCastingMode, engine::ShadowCastingMode::Off);
}

TEST_F(RenderAssetsTest, LoadersReadTheirFields) {
    UseScratchRoot({
        {"Assets/Game/M/Glass.mat",
         R"({"shader": "Unlit", "color": [0, 0, 1, 0.5], "renderQueue": 3000, "blend": 2,
                                       "texture": "Assets/Game/M/Dot.png"})"},
        {"Assets/Game/M/Box.mesh", R"({"primitive": "Cube", "size": [1, 2, 3], "color": [1, 0, 0]})"},
    });
    // Has to come after UseScratchRoot, which creates the folder, and before the material is
    // loaded, because that load brings in the texture it names.
    render::WritePng((scratch_ / "assets/Game/M/Dot.png").string(), {math::Color32{0, 255, 0, 255}}, 1, 1);
    auto glass = asset::AssetDatabase::Load<engine::Material>("Assets/Game/M/Glass.mat");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->shaderName(), "Unlit");
    // The file does not say "transparent" or "additive" in words: the state follows from its queue
    // and blend numbers, and blend 2 reads as Additive.
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_EQ(glass->blendMode, engine::BlendMode::Additive);
    EXPECT_EQ(glass->color.a, 0.5f);
    ASSERT_NE(glass->mainTexture, nullptr);
    EXPECT_EQ(glass->mainTexture->width(), 1);
    EXPECT_EQ(std::static_pointer_cast<engine::Texture2D>(glass->mainTexture)->GetPixel(0, 0),
              math::Color32(0, 255, 0, 255));
    auto box = asset::AssetDatabase::Load<engine::Mesh>("Assets/Game/M/Box.mesh");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_FLOAT_EQ(box->bounds().size().z, 3.0f);
    // The file gives three numbers, so the missing alpha has to be filled in to equal Color::red.
    EXPECT_EQ(box->colors()[0], math::Color::red);
}

TEST_F(RenderAssetsTest, BrokenFilesNameTheFileAndTheField) {
    UseScratchRoot({
        {"Assets/Game/M/Shader.mat", R"({"shader": "Toon"})"},
        {"Assets/Game/M/Key.mat", R"({"colour": [1, 0, 0]})"},
        {"Assets/Game/M/Shape.mesh", R"({"primitive": "Torus"})"},
        {"Assets/Game/M/Flat.mesh", R"({"primitive": "Plane", "width": 0})"},
        {"Assets/Game/M/Bad.gltf",
         R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 7}}]}]})"},
        {"Assets/Game/M/NotAPicture.png", "hello"},
    });
    // A misspelt key is an error, not something to ignore, and so is a plane of width 0. The glTF
    // file refers to accessor 7 without having any accessors.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Game/M/Shader.mat", "unknown shader \"Toon\""},
        {"Assets/Game/M/Key.mat", "colour"},
        {"Assets/Game/M/Shape.mesh", "unknown primitive \"Torus\""},
        {"Assets/Game/M/Flat.mesh", "width"},
        {"Assets/Game/M/Bad.gltf", "accessor"},
        {"Assets/Game/M/NotAPicture.png", "not a readable image"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            // No type is asked for, so the path alone selects the loader and the error cannot be
            // about a mismatch with a requested type.
            asset::AssetDatabase::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const asset::AssetError& e) {
            const std::string what = e.what();
            // The folder on disk is spelt "assets" in lower case, so only a message quoting the
            // asset path as requested matches, not one that gives just the location on disk.
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace rendertest
