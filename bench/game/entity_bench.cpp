// Entity walks and game event delivery at race load: 100 shown entities of 16 components each, with
// the late and physics-step passes, and 1000 queued game events fired and delivered per frame.
// Reports the time per item and the heap allocations per frame, which must stay 0 once warm.

#include "bench/common/MeasureAllocations.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

constexpr int kEntities = 100;
constexpr int kComponentsPerEntity = 16;
constexpr int kEvents = 1000;

float sink = 0.0f;

// Sixteen component classes; a few ask for the late call, a quarter for the physics step, as the
// car's stage sets do.
template <int N>
class Work final : public Game::Entity::EntityComponentBase {
public:
    static int UniqueId() { return Game::UniqueIdGenerator::Of<Work<N>>(); }
    int ID() const override { return UniqueId(); }
    bool NeedLateUpdate() const override { return N == 0; }
    bool NeedFixedUpdate() const override { return N % 4 == 1; }
    void OnEntityUpdate(float elapse, float) override { value += elapse * static_cast<float>(N + 1); }
    void OnEntityLateUpdate(float elapse, float) override { value -= elapse; }
    void OnEntityFixedUpdate(float elapse, float) override { value *= 1.0f - elapse * 0.01f; }
    ~Work() override { sink += value; }
    float value = 0.0f;
};

class BenchEntity final : public Game::Entity::GameEntityLogic {};

template <int... N>
void AttachAll(Game::Entity::GameEntityLogic& entity, std::integer_sequence<int, N...>) {
    (entity.AddComponent(new Work<N>()), ...);
}

Game::Framework* StartFramework() {
    engine::Runtime::Reset();
    engine::Scene::Create("Launch");
    auto* root = engine::GameObject::Create("Framework");
    root->AddComponent<fw::EventComponent>();
    auto* framework = root->AddComponent<Game::Framework>();
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    return framework;
}

// One frame of entity work as the loop runs it: a physics step (fixed pass), the framework's update
// of every shown entity, then the late pass.
void BM_EntityWalks(benchmark::State& state) {
    Game::Framework* framework = StartFramework();
    std::vector<BenchEntity*> entities;
    for (int i = 0; i < kEntities; ++i) {
        auto* logic = engine::GameObject::Create("Car")->AddComponent<BenchEntity>();
        logic->OnInit({});
        logic->OnShow({});
        AttachAll(*logic, std::make_integer_sequence<int, kComponentsPerEntity>());
        entities.push_back(logic);
    }
    auto frame = [&] {
        framework->RunFixedPass();
        for (BenchEntity* e : entities)
            e->OnUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        framework->RunLatePass();
    };
    for (int i = 0; i < 10; ++i)
        frame(); // joins the sets
    bench::MeasureAllocations(state, "allocs_per_frame", frame);
    const double componentsPerFrame = kEntities * kComponentsPerEntity;
    state.counters["late_entities"] = framework->LateUpdateEntityCount();
    state.counters["fixed_entities"] = framework->FixedUpdateEntityCount();
    // Time per component of the per-frame walk (the late and fixed calls are included in the frame).
    state.counters["time_per_component"] = benchmark::Counter(
        componentsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Runtime::Reset();
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_EntityWalks)->Unit(benchmark::kMicrosecond);

struct Listener {
    float percent = 0.0f;
    int combos = 0;
    int coins = 0;
    void OnNo2(const void*, fw::GameEventArgs& e) {
        if (auto* no2 = Game::GameEvent::OnNO2AmountChangeEventArgs::From(e)) percent += no2->percent;
    }
    void OnShift(const void*, fw::GameEventArgs& e) {
        if (auto* shift = Game::GameEvent::OnPlayerShiftEventArgs::From(e)) combos += shift->combos;
    }
    void OnCoins(const void*, fw::GameEventArgs& e) {
        if (auto* c = Game::GameEvent::OnCoinCountChangedEventArgs::From(e)) coins = c->Count;
    }
};

// 1000 pooled game events of three classes fired through Framework's event component and delivered
// in its update, two handlers per NO2 event.
void BM_QueuedGameEvents(benchmark::State& state) {
    using namespace Game::GameEvent;
    StartFramework();
    fw::EventComponent* events = Game::Framework::EventComponent();
    Listener a, b;
    events->Subscribe(OnNO2AmountChangeEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Listener::OnNo2>(&a));
    events->Subscribe(OnNO2AmountChangeEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Listener::OnNo2>(&b));
    events->Subscribe(OnPlayerShiftEventArgs::UniqueId(), fw::GameEventHandler::Bind<&Listener::OnShift>(&a));
    events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Listener::OnCoins>(&a));
    int sender = 0;
    auto frame = [&] {
        for (int i = 0; i < kEvents; ++i) {
            switch (i % 4) {
            case 0:
                events->Fire(&sender, OnPlayerShiftEventArgs::Create(i, Game::Car::ShiftType::Good, i));
                break;
            case 1:
                events->Fire(&sender, OnCoinCountChangedEventArgs::Create(i));
                break;
            default:
                events->Fire(&sender, OnNO2AmountChangeEventArgs::Create(0.5f));
                break;
            }
        }
        events->Update();
    };
    for (int i = 0; i < 10; ++i)
        frame(); // fills the pools and sizes the queue
    bench::MeasureAllocations(state, "allocs_per_frame", frame);
    state.counters["time_per_event"] = benchmark::Counter(
        kEvents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(a.percent + b.percent + static_cast<float>(a.combos + a.coins));
    engine::Runtime::Reset();
}
BENCHMARK(BM_QueuedGameEvents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
