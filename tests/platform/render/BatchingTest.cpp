/*
 * Runs the render system against a backend that draws nothing and writes down the calls it gets,
 * then checks what was drawn, in which order and at what cost. The fixture makes a fresh scene and
 * system for each test, Object and Camera fill the scene, and Render turns it into backend calls.
 * The tests compare the recorded names, materials and log entries with lists written by hand, and
 * read the draw counters from the system's stats. The records pile up until a test clears them, so
 * a second Render adds to the first.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/GraphicsBackend.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rendertest {
namespace {

using math::Vector3;

// The null renderer's calls, written down: what the renderer decided to draw, in order.
class RecordingBackend final : public render::GraphicsBackend {
public:
    // Holds frame, camera, shadow and texture-clear events. Draws go to the two lists below
    // instead, so a log comparison does not depend on the scene's objects.
    std::vector<std::string> log;
    // Runs parallel to names: the same index means the same draw. Kept as addresses, since two
    // materials made from one shader can be told apart only by identity.
    std::vector<const engine::Material*> materials;
    std::vector<std::string> names; // draws by mesh name
    int casters = 0;
    bool hasGpu() const override { return false; }
    bool supportsFloatTargets() const override { return true; }
    void BeginFrame(const render::FrameSetup&) override { log.push_back("frame"); }
    void ClearTexture(engine::RenderTexture&, const math::Color&) override { log.push_back("clearTexture"); }
    void RenderShadowMap(const render::ShadowSetup&, std::span<const render::DrawItem> c) override {
        log.push_back("shadows");
        // Keeps just the count, because the span belongs to the caller. A second shadow pass would
        // overwrite it, so tests count the passes through the log.
        casters = static_cast<int>(c.size());
    }
    void BeginCamera(const render::CameraSetup& c) override {
        log.push_back("camera " + c.camera->gameObject()->name());
    }
    void DrawItems(const render::CameraSetup&, std::span<const render::DrawItem> items,
                   const render::DynamicBuffers&) override {
        for (const auto& d : items) {
            materials.push_back(d.material);
            // Geometry built on the fly has no mesh to take a name from.
            names.push_back(d.mesh ? d.mesh->name : "dynamic");
        }
    }
    void Blit(const engine::Texture*, render::RenderTargetIdentifier, const render::CameraSetup&) override {}
    void ClearCurrent(const render::CameraSetup&, bool, bool, const math::Color&) override {}
    void BindCameraTarget(const render::CameraSetup&) override {}
    void EndFrame() override { log.push_back("end"); }
    bool ReadScreen(std::vector<math::Color32>&, int&, int&) override { return false; }
    bool ReadTexture(const engine::RenderTexture&, std::vector<math::Color32>&) override { return false; }
};

class BatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Test");
        engine::Screen::SetSize(540, 960);
        // The pipeline keeps a pointer to this fixture's member, which is why TearDown sets it
        // back to null.
        render::RenderPipelineAsset::SetActive(&asset);
        system = std::make_unique<render::RenderSystem>(backend);
    }
    void TearDown() override {
        // The system goes first, while the scene and the backend it works with still exist.
        system.reset();
        engine::Runtime::Reset();
        render::RenderPipelineAsset::SetActive(nullptr);
    }
    // Without a mesh the object gets its own cube named after it, so the backend's names read as
    // object names. A mesh passed in keeps its own name.
    engine::GameObject* Object(const std::string& name, const std::shared_ptr<engine::Material>& m,
                               const Vector3& at, const std::shared_ptr<engine::Mesh>& mesh = nullptr) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto shape = mesh ? mesh : engine::Mesh::CreateCube();
        if (!mesh) shape->name = name;
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(shape);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    // The camera is not rotated and looks along +Z, so one at z = -10 faces the origin.
    engine::Camera* Camera(const std::string& name, const Vector3& at) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<engine::Camera>();
    }

    render::RenderPipelineAsset asset;
    RecordingBackend backend;
    std::unique_ptr<render::RenderSystem> system;
};

TEST_F(BatchingTest, OpaqueByMaterialTransparentBackToFrontOneShadowPass) {
    Camera("Cam", {0, 0, -10});
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    // Two separate materials of the same kind: grouping must go by material, not by shader.
    auto a = std::make_shared<engine::Material>("Lit");
    auto b = std::make_shared<engine::Material>("Lit");
    auto glass = std::make_shared<engine::Material>("Unlit");
    glass->SetTransparent(true);
    // Interleaved on purpose: sorting must bring each material's draws together.
    Object("a1", a, {-2, 0, 0});
    Object("b1", b, {0, 0, 0});
    Object("a2", a, {2, 0, 0});
    Object("glassNear", glass, {0, 0, -5});
    Object("glassFar", glass, {0, 0, 5});
    Object("b2", b, {0, 2, 0});
    Object("glassMid", glass, {1, 0, 0});
    system->Render();
    // The opaque draws are grouped as a, a, b, b. The glass follows from far to near: 15, about 10
    // and 5 m from the camera at z = -10.
    const std::vector<std::string> expected = {"a1", "a2", "b1", "b2", "glassFar", "glassMid", "glassNear"};
    EXPECT_EQ(backend.names, expected);
    EXPECT_EQ(backend.casters, 4) << "opaque objects cast, see-through ones do not";
    const auto& s = system->stats();
    // The seven visible draws plus the four opaque objects drawn again into the shadow map.
    EXPECT_EQ(s.drawCalls, 7 + 4);
    EXPECT_EQ(s.shadowCasterDraws, 4);
    // a, b and glass make three changes. In the order of creation the same objects would need six.
    EXPECT_EQ(s.setPassCalls, 3) << "one material change per material";
    EXPECT_EQ(std::count(backend.log.begin(), backend.log.end(), "shadows"), 1);
}

TEST_F(BatchingTest, CullingAndLayers) {
    auto* cam = Camera("Cam", {0, 0, -10});
    auto m = std::make_shared<engine::Material>("Lit");
    // The one object that passes the tests below. The others each fail for a single reason, so a
    // broken test would show up as an extra name.
    Object("ahead", m, {0, 0, 0});
    Object("behind", m, {0, 0, -20});
    Object("farOff", m, {0, 0, 2000}); // past the far plane
    // 100 m to the side at a depth of 10 m, far outside the view's edges.
    Object("aside", m, {100, 0, 0});
    // In front of the camera and enabled, so only the layer mask can drop it.
    Object("hidden", m, {0, 1, 0})->SetLayer(3);
    auto* off = Object("off", m, {0, 2, 0});
    off->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    // Clears bit 3 and leaves the other layers visible.
    cam->cullingMask = ~(1u << 3);
    system->Render();
    EXPECT_EQ(backend.names, std::vector<std::string>{"ahead"});
}

TEST_F(BatchingTest, CameraOrderDepthThenTexturesFirst) {
    auto* ui = Camera("UI", {0, 0, 0});
    // The same depth as Main, which is created later, so creation order alone would put this
    // camera first.
    ui->depth = 1;
    auto* main = Camera("Main", {0, 0, 0});
    main->depth = 1;
    // Drawing into a texture puts Main before UI at equal depth, so that a screen camera can show
    // the finished texture in the same frame.
    main->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
    auto* early = Camera("Early", {0, 0, 0});
    early->depth = -1;
    auto* overlay = Camera("Overlay", {0, 0, 0});
    overlay->renderType = engine::CameraRenderType::Overlay;
    // An overlay is drawn right after the camera that stacks it, not as an entry of its own in the
    // depth order.
    early->cameraStack.push_back(overlay);
    system->Render();
    // Early comes before Main although Main has a texture: depth decides first, and the texture
    // only breaks ties. There is no light, so no shadow entry appears.
    const std::vector<std::string> expected = {"frame",       "camera Early", "camera Overlay",
                                               "camera Main", "camera UI",    "end"};
    EXPECT_EQ(backend.log, expected);
}

// Renderers of many submeshes draw each with its own material; the last material serves the rest.
TEST_F(BatchingTest, SubmeshesTakeTheirMaterials) {
    Camera("Cam", {0, 0, -10});
    auto mesh = engine::Mesh::CreateCube();
    mesh->name = "two";
    // This is a copy, so the spans cut from it stay valid while the calls below rewrite the mesh's
    // own triangles.
    const auto tris = mesh->GetTriangles(0);
    mesh->SetSubMeshCount(3);
    // The cube's 36 indices are split into 18, 12 and 6, which makes 6, 4 and 2 triangles.
    mesh->SetTriangles(std::span(tris).subspan(0, 18), 0);
    mesh->SetTriangles(std::span(tris).subspan(18, 12), 1);
    mesh->SetTriangles(std::span(tris).subspan(30, 6), 2);
    auto m0 = std::make_shared<engine::Material>("Lit");
    auto m1 = std::make_shared<engine::Material>("Lit");
    auto* go = Object("x", m0, {0, 0, 0}, mesh);
    // Two materials for three submeshes, so the third has to fall back on the last one.
    go->GetComponent<engine::MeshRenderer>()->sharedMaterials.push_back(m1);
    system->Render();
    ASSERT_EQ(backend.materials.size(), 3u);
    EXPECT_EQ(backend.materials[0], m0.get());
    EXPECT_EQ(backend.materials[1], m1.get());
    EXPECT_EQ(backend.materials[2], m1.get());
    // The three submeshes together still make the cube's 12 triangles, so none is lost or drawn
    // twice.
    EXPECT_EQ(system->stats().triangles, 12);
}

// A renderer that switches others off while it builds its geometry (an effect ending itself and
// its siblings): the walk over the renderer list must survive the list changing under it.
class Switcher final : public engine::Renderer {
public:
    std::vector<engine::Renderer*> victims;
    bool HasDynamicGeometry() const override { return true; }
    // Called by the renderer in the middle of its walk, which is what makes the list change at
    // that moment. It adds no geometry, so the switcher leaves no draw in the records.
    void BuildGeometry(const engine::RenderView&, engine::DynamicGeometrySink&) override {
        for (auto* v : victims)
            v->SetEnabled(false);
        // The switching happens once; later calls find an empty list.
        victims.clear();
    }
};

TEST_F(BatchingTest, RenderersSwitchedOffDuringTheWalk) {
    Camera("Cam", {0, 0, -10});
    auto m = std::make_shared<engine::Material>("Lit");
    auto* sw = engine::GameObject::Create("Switcher")->AddComponent<Switcher>();
    for (int i = 0; i < 20; ++i)
        sw->victims.push_back(
            Object("v" + std::to_string(i), m, {0, 0, 0})->GetComponent<engine::MeshRenderer>());
    system->Render();
    // How many are drawn depends on how far the walk had come, so the first pass only has to drop
    // some of them.
    EXPECT_LT(backend.names.size(), 20u);
    backend.names.clear();
    system->Render();
    // By the second pass the victims are off from the start, so nothing is left to draw.
    EXPECT_TRUE(backend.names.empty());
}

TEST_F(BatchingTest, RendersOnlyInTheRenderPhase) {
    Camera("Cam", {0, 0, -10});
    // Hooks the system into the player loop, so the frame below renders without a direct call to
    // Render.
    system->Install();
    EXPECT_EQ(render::RenderSystem::current(), system.get());
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(std::count(backend.log.begin(), backend.log.end(), "frame"), 1);
    render::RenderSystem other(backend);
    // Only one system can be installed at a time; a second would render the frame twice.
    EXPECT_THROW(other.Install(), std::logic_error);
    // Destroying the system also uninstalls it. The other one was refused, so it does not take its
    // place.
    system.reset();
    EXPECT_EQ(render::RenderSystem::current(), nullptr);
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(std::count(backend.log.begin(), backend.log.end(), "frame"), 1)
        << "the hook left with the system";
}

} // namespace
} // namespace rendertest
