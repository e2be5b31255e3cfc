// The renderer at the phone's portrait size, 540 x 960: a whole frame of the showcase and of the
// demo scene on this machine's GL (Mesa llvmpipe when there is no GPU) with the main light's shadows on and
// off, and the CPU side alone on the null renderer over a busier scene (500 renderers, 3 materials, 200
// camera-facing quads). Reports draw calls and heap allocations per frame; ours must be 0 once
// the scene has been drawn once (the GL driver's own are counted in the GL case too).

#include "bench/common/MeasureAllocations.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Call it after the measured loop and while the system is alive: it reads the counters the system
// holds, through a reference into it.
void Report(benchmark::State& state, const render::RenderSystem& system) {
    const render::RenderStats& s = system.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowCasterDraws;
    state.counters["set_pass_calls"] = s.setPassCalls;
    state.counters["triangles"] = s.triangles;
}

void BM_DemoSceneFrameGl(benchmark::State& state) {
    std::string error;
    // Declared before the backend, so it is destroyed after it; GL objects can be released only
    // while their context exists.
    auto context = render::HeadlessContext::TryCreate(error);
    // Leaves before any global state is changed, so a machine without GL reports an error for this
    // benchmark and the rest can still run.
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    engine::Runtime::Reset();
    engine::Screen::SetSize(540, 960);
    render::RegisterAssetTypes();
    render::RenderPipelineAsset asset;
    asset.supportsMainLightShadows = state.range(0) != 0;
    asset.supportsHDR = state.range(1) != 0;
    // Stores the address of a local, so the active asset must be set back to null before this
    // function returns, as the last line does.
    render::RenderPipelineAsset::SetActive(&asset);
    engine::Scene* scene = engine::Scene::Create("RenderDemo");
    asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/RenderDemo.scene")->Build(*scene);
    {
        // The inner block fixes the order of teardown: system, then backend, and only after that
        // the cached assets and the context.
        render::GlBackend backend(true);
        render::RenderSystem system(backend);
        for (int i = 0; i < 5; ++i)
            system.Render();
        // Waits for the GPU work queued by the five warm-up frames, which would otherwise be
        // charged to the first measured frame.
        backend.Finish();
        bench::MeasureAllocations(state, "allocs_per_frame", [&] {
            system.Render();
            backend.Finish(); // the whole frame, not just its submission
        });
        Report(state, system);
        // Still inside the block, so the scene goes while the renderer that drew it exists.
        engine::Runtime::Reset();
    }
    asset::AssetDatabase::UnloadAll();
    render::RenderPipelineAsset::SetActive(nullptr);
}
// The first number is read as range(0), shadows, and the second as range(1), HDR: {1, 0} has
// shadows without HDR.
BENCHMARK(BM_DemoSceneFrameGl)
    ->ArgNames({"shadows", "hdr"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// Camera-facing quads built every frame, as a particle system does.
class QuadCloud final : public engine::Renderer {
public:
    // Made once with the component, so all 200 quads share one material and building them creates
    // none.
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Unlit");
    bool HasDynamicGeometry() const override { return true; }
    // Takes the right and up axes from the view's rotation, so the quads must be rebuilt for each
    // view to face it. The axes are half extents of 0.1, giving quads 0.2 wide on a grid of 0.3
    // with gaps between them.
    void BuildGeometry(const engine::RenderView& view, engine::DynamicGeometrySink& sink) override {
        const math::Vector3 right = view.rotation * math::Vector3::right * 0.1f;
        const math::Vector3 up = view.rotation * math::Vector3::up * 0.1f;
        for (int i = 0; i < 200; ++i) {
            // 20 columns by 10 rows; the integer division picks the row. For i = 47 that is column
            // 7 and row 2, so x = 2.1 and y = 1.6.
            const math::Vector3 c{static_cast<float>(i % 20) * 0.3f, 1.0f + static_cast<float>(i / 20) * 0.3f,
                                  5.0f};
            // Corners run around the edge from bottom left, with texture coordinates to match;
            // swapping two would fold the quad over itself. The array is on the stack and costs no
            // allocation.
            const engine::DynamicVertex q[4] = {{c - right - up, {255, 200, 80, 255}, {0, 0}},
                                                {c + right - up, {255, 200, 80, 255}, {1, 0}},
                                                {c + right + up, {255, 200, 80, 255}, {1, 1}},
                                                {c - right + up, {255, 200, 80, 255}, {0, 1}}};
            sink.DrawQuad(*material, q, {});
        }
    }
};

void BM_BusySceneCpuNullRenderer(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Screen::SetSize(540, 960);
    render::RenderPipelineAsset asset;
    render::RenderPipelineAsset::SetActive(&asset);
    engine::Scene::Create("Busy");
    auto* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({3, 4, -10});
    cam->transform()->LookAt(math::Vector3{3, 0, 10});
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform()->SetEulerAngles(
        {50, 30, 0});
    auto cube = engine::Mesh::CreateCube();
    // The two "Lit" entries are separate objects, so they count as different materials although
    // they are created from the same name.
    std::shared_ptr<engine::Material> mats[3] = {std::make_shared<engine::Material>("Lit"),
                                                 std::make_shared<engine::Material>("Lit"),
                                                 std::make_shared<engine::Material>("Unlit")};
    // 25 across and 20 deep: x runs from -15 to 21, centred on the camera's x of 3, and z from 0
    // to 57. With i % 3 picking the material, neighbours in creation order never share one, so
    // drawing in that order would change material at every box.
    for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("Box");
        go->transform()->SetPosition(
            {static_cast<float>(i % 25) * 1.5f - 15.0f, 0.5f, static_cast<float>(i / 25) * 3.0f});
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
    }
    engine::GameObject::Create("Quads")->AddComponent<QuadCloud>();
    // Both are declared after the asset, so the asset whose address is active outlives them.
    render::NullBackend backend;
    render::RenderSystem system(backend);
    for (int i = 0; i < 5; ++i)
        system.Render();
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { system.Render(); });
    Report(state, system);
    engine::Runtime::Reset();
    render::RenderPipelineAsset::SetActive(nullptr);
}
BENCHMARK(BM_BusySceneCpuNullRenderer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
