// Loading content: a level scene of 1000 objects instanced from two templates with overrides,
// built from the cached parse (what a reload costs) and from the file (the first load); and one
// template instance as the entity manager makes it.

#include "bench/common/MeasureAllocations.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/SceneAsset.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A track piece as the levels have them: a few tuning numbers and references into its own tree.
class Piece final : public engine::Behaviour {
public:
    float length = 1.0f;
    float speedCap = 30.0f;
    int kind = 0;
    // The template gives this as the name "Entry", which is a child of the object carrying the
    // Piece.
    engine::Ref<engine::Transform> entry;
    engine::Ref<engine::Transform> exit;
    // These strings are the keys under "fields" and "overrides" in the JSON that Content writes,
    // so a rename here needs the same rename there.
    void Visit(engine::FieldVisitor& v) override {
        v.Field("length", length);
        v.Field("speedCap", speedCap);
        v.Field("kind", kind);
        v.Field("entry", entry);
        v.Field("exit", exit);
    }
};

// Writes a small asset tree to disk and points the asset root at it while the object lives. Root
// and cache are static state, so two of these must not overlap. Each benchmark declares its own
// first, so it is destroyed after the handles loaded from it.
class Content {
public:
    static constexpr int kObjects = 1000;

    Content() {
        // The clock ticks in the name keep the directories of successive runs apart.
        root_ =
            std::filesystem::temp_directory_path() /
            ("gr_asset_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        asset::AssetPath::SetRoot(root_.string());
        asset::TypeRegistry::RegisterComponent<Piece>("Piece");
        const std::string piece = R"({"root": {"name": "Piece", "components": [{"type": "Piece", "fields": {
            "length": 4, "speedCap": 25, "entry": "Entry", "exit": "Exit"}}],
            "children": [{"name": "Entry", "position": [0, 0, -2]}, {"name": "Exit", "position": [0, 0, 2]},
                         {"name": "Mesh", "scale": [2, 0.2, 4]}]}})";
        Write("Game/Entity/Piece.prefab", piece);
        // Ramp builds on Piece.prefab and overrides only kind, so it keeps length 4 and speedCap
        // 25, and making one involves two templates.
        Write("Game/Entity/Ramp.prefab",
              R"({"root": {"template": "Assets/Game/Entity/Piece.prefab", "name": "Ramp",
            "rotation": [-15, 0, 0], "overrides": {"": {"components": {"Piece": {"kind": 1}}}}}})");
        std::string scene = R"({"objects": [)";
        // One object in ten is a Ramp: i = 19 gives a Ramp named P19 at z = 76 with speedCap 20 +
        // 5 = 25. The override on each object makes the build change a field per instance.
        for (int i = 0; i < kObjects; ++i) {
            if (i) scene += ",";
            scene += R"({"template": "Assets/Game/Entity/)" + std::string(i % 10 == 9 ? "Ramp" : "Piece") +
                     R"(.prefab", "name": "P)" + std::to_string(i) + R"(", "position": [0, 0, )" +
                     std::to_string(i * 4) +
                     R"(], "overrides": {"": {"components": {"Piece": {"speedCap": )" +
                     std::to_string(20 + i % 7) + "}}}}}";
        }
        scene += "]}";
        Write("Game/Scene/Long.scene", scene);
    }
    ~Content() {
        // Cached assets are dropped before the root they were loaded under is cleared, and the
        // files go last.
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        std::filesystem::remove_all(root_);
    }

private:
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a Load asks for it.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root_;
};

void BM_SceneOf1000TemplateInstances(benchmark::State& state) {
    Content content;
    auto scene = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/Long.scene");
    bench::MeasureAllocations(state, "allocs_per_scene", [&] {
        engine::Scene* target = engine::Scene::Create("Long");
        const auto roots = scene->Build(*target);
        benchmark::DoNotOptimize(roots.data());
        // The clock stops while the built scene is torn down, so the time is for building alone
        // and each iteration starts without the previous 4000 objects.
        state.PauseTiming();
        engine::Runtime::Reset();
        state.ResumeTiming();
    });
    // Each instance is a root with the children Entry, Exit and Mesh, hence four objects.
    state.counters["objects_per_scene"] = Content::kObjects * 4;
}
BENCHMARK(BM_SceneOf1000TemplateInstances)->Unit(benchmark::kMillisecond);

void BM_SceneOf1000TemplateInstancesFromTheFile(benchmark::State& state) {
    Content content;
    bench::MeasureAllocations(state, "allocs_per_scene", [&] {
        // Inside the timed part on purpose: with the cache emptied, the scene and both templates
        // have to be read and parsed again.
        asset::AssetDatabase::UnloadAll();
        auto scene = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/Long.scene");
        const auto roots = scene->Build(*engine::Scene::Create("Long"));
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        engine::Runtime::Reset();
        state.ResumeTiming();
    });
}
BENCHMARK(BM_SceneOf1000TemplateInstancesFromTheFile)->Unit(benchmark::kMillisecond);

void BM_OneTemplateInstance(benchmark::State& state) {
    Content content;
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Ramp.prefab");
    engine::Scene* target = engine::Scene::Create("Entities");
    int made = 0;
    bench::MeasureAllocations(state, "allocs_per_instance", [&] {
        benchmark::DoNotOptimize(prefab->Instantiate(nullptr, target));
        // Clearing after 1000 instances keeps the scene from growing with the iteration count. The
        // reset ends the old scene, so target must be replaced before the next Instantiate.
        if (++made == 1000) {
            state.PauseTiming();
            engine::Runtime::Reset();
            target = engine::Scene::Create("Entities");
            made = 0;
            state.ResumeTiming();
        }
    });
    engine::Runtime::Reset();
}
BENCHMARK(BM_OneTemplateInstance)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
