// The Showcase scene at 540 × 960 on this machine's GL (llvmpipe here): a whole frame (simulation,
// effects, cameras and the render) with the main light's shadows on and off, and the frame's
// simulation alone (the render skipped). Reports draw calls and allocs_per_frame once the race
// has been running for a while: a tap starts it, and 10 s on the car is on its way down the
// stretch with its boost-stage components and the needle above it. The frames are timed by the wall clock:
// llvmpipe draws on its own threads, so the calling thread's CPU time says little.

#include "app/showcase/ShowcaseScene.h"
#include "bench/common/MeasureAllocations.h"
#include "game/AssetTypes.h"
#include "game/camera/CameraTypes.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/EffectTypes.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/task/Scheduler.h"
#include "platform/vcam/VcamTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frame(benchmark::State& state, bool shadows, bool render) {
    std::string error;
    static std::unique_ptr<render::HeadlessContext> context = render::HeadlessContext::TryCreate(error);
    if (!context) {
        state.SkipWithError(("no headless GL context: " + error).c_str());
        return;
    }
    engine::Runtime::Reset();
    engine::Input::Install();
    task::Scheduler::Install();
    engine::Screen::SetSize(540, 960);
    render::RenderPipelineAsset pipeline;
    pipeline.supportsMainLightShadows = shadows;
    render::RenderPipelineAsset::SetActive(&pipeline);
    Game::RegisterAssetTypes();
    app::RegisterShowcaseTypes();
    {
        auto backend = std::make_unique<render::GlBackend>(true);
        auto renderer = std::make_unique<render::RenderSystem>(*backend);
        if (render) renderer->Install();
        engine::Scene* scene = engine::Scene::Create("Showcase");
        asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/Showcase.scene")->Build(*scene);
        engine::PlayerLoop::RunFrames(30, kFrame); // the car shown on the start line
        engine::Input::Queue({engine::PointerEventType::Down, 0, {270.0f, 400.0f}});
        engine::Input::Queue({engine::PointerEventType::Up, 0, {270.0f, 400.0f}});
        engine::PlayerLoop::RunFrames(600, kFrame); // 10 s: the race under way, every buffer grown
        bench::MeasureAllocations(state, "allocs_per_frame", [] { engine::PlayerLoop::RunFrame(kFrame); });
        if (render) state.counters["draw_calls"] = renderer->stats().drawCalls;
        engine::Runtime::Reset();
        renderer.reset();
    }
    render::RenderPipelineAsset::SetActive(nullptr);
}

void BM_ShowcaseFrame_Shadows(benchmark::State& state) { Frame(state, true, true); }
void BM_ShowcaseFrame_NoShadows(benchmark::State& state) { Frame(state, false, true); }
void BM_ShowcaseSimulationOnly(benchmark::State& state) { Frame(state, true, false); }
// 300 frames (5 s) of the race in steady state: the untouched car reaches the acceleration end, a
// stage change with its own allocations, 11 s later.
BENCHMARK(BM_ShowcaseFrame_Shadows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_ShowcaseFrame_NoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_ShowcaseSimulationOnly)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
