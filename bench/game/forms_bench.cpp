// The form manager and the scroll list in steady state: 14 open forms of 20 elements each updated
// every frame (the race HUD's worst case), a 1000-item scroll list scrolled one item per frame
// (recycling), and a pooled form closed and opened again. Reports the time per frame and the heap
// allocations per frame, which must stay 0 once warm for the two frame paths.

#include "bench/common/MeasureAllocations.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/ui/CustomUIFormHelper.h"
#include "game/ui/FormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "game/ui/widgets/ScrollListEnhancement.h"
#include "platform/app/EventComponent.h"
#include "platform/app/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/task/Scheduler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/InCodeTemplateLoader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Multiplied by the 14 open forms, this gives 280 ticking elements in the per-frame benchmark.
constexpr int kElementsPerForm = 20;
constexpr float kFrame = 1.0f / 60.0f;

float sink = 0.0f;

// Each tick adds to the global sink, which the benchmark hands to DoNotOptimize at its end, so the
// per-element work has a result that is used.
class TickElement final : public Game::UI::StaticUIElement {
public:
    void OnUpdate(float elapse, float) override { sink += elapse; }
};

// Each N makes a distinct class, so each form has its own type name, and with it its own template
// path in FormWorld::Open.
template <int N>
class BenchForm final : public Game::UI::FormLogic<BenchForm<N>> {
public:
    // The remainder keeps the depth within 1 to MaxDepthValue, the same range as the groups
    // FormWorld adds; N = 0 gives depth 1, and N = MaxDepthValue wraps back to 1.
    static constexpr int FormDepth = 1 + N % Game::UI::UiDepth::MaxDepthValue;
};

// The launch scene with the framework's event and UI components and a started UISystem.
struct FormWorld {
    TestSupport::InCodeTemplateLoader loader;
    fw::UIComponent* ui = nullptr;

    // The order matters: the runtime is reset before anything is created, the UI component gets
    // its loader, helper and groups before the frame runs, and the UISystem is created only after
    // that frame.
    FormWorld() {
        engine::Runtime::Reset();
        task::Scheduler::Install();
        auto* launch = engine::Scene::Create("Launch");
        auto* root = engine::GameObject::Create("Framework", launch);
        root->AddComponent<Game::Framework>();
        root->AddComponent<fw::EventComponent>();
        ui = root->AddComponent<fw::UIComponent>();
        ui->SetTemplateLoader(&loader);
        ui->SetUIFormHelper(std::make_unique<Game::UI::CustomUIFormHelper>());
        // The bound is inclusive because depths count from 1, and each group is named by its depth
        // in decimal, such as "1".
        for (int depth = 1; depth <= Game::UI::UiDepth::MaxDepthValue; ++depth)
            ui->AddUIGroup(std::to_string(depth), depth);
        engine::GameObject::Create("SystemEntry", launch)->AddComponent<Game::SystemEntry>();
        engine::PlayerLoop::RunFrame(kFrame);
        Game::SystemBase::Create<Game::UI::UISystem>();
        loader.immediate = true;
    }
    // The destructor body runs before the members are destroyed, so the loader that the UI
    // component points to still exists while the runtime is reset.
    ~FormWorld() { engine::Runtime::Reset(); }

    // Builds a form template in code, registers it with the loader and then asks for it by id. The
    // template must be registered before OpenForm, which has nothing else here to load from.
    template <int N>
    void Open() {
        auto* object = engine::GameObject::Create("Form" + std::to_string(N));
        // Deactivated before the form logic and its elements are added, so the template itself
        // does not run as a live form.
        object->SetActive(false);
        auto* logic = object->AddComponent<BenchForm<N>>();
        for (int i = 0; i < kElementsPerForm; ++i) {
            auto* child = engine::GameObject::Create("E" + std::to_string(i), object->transform());
            logic->allStaticElements.emplace_back(child->AddComponent<TickElement>());
        }
        // The path uses the short name of the form class, not the object's name "Form0", so
        // renaming the class changes the path while renaming the object does not.
        loader.Add("Assets/Game/UI/Form/" + fw::TypeName::Short<BenchForm<N>>() + ".prefab", object);
        Game::UI::UIUtility::OpenForm(BenchForm<N>::UniqueId());
    }
    template <int... N>
    void OpenAll(std::integer_sequence<int, N...>) {
        (Open<N>(), ...);
    }
};

void BM_OpenFormsPerFrame(benchmark::State& state) {
    FormWorld world;
    world.OpenAll(std::make_integer_sequence<int, 14>{});
    engine::PlayerLoop::RunFrames(10, kFrame); // opened, warm
    bench::MeasureAllocations(state, "allocs_per_frame", [] { engine::PlayerLoop::RunFrame(kFrame); });
    state.counters["elements"] = 14 * kElementsPerForm;
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_OpenFormsPerFrame);

// A list item with no content of its own, so the scroll figure reflects the list's work rather
// than the item's.
class BenchItem final : public engine::Behaviour, public Game::UI::ScrollListEnhancement::IItem {
public:
    BenchItem() = default;
    // Only the Behaviour part is copied from the source; the IItem base is default-initialised.
    BenchItem(const BenchItem& other) : engine::Behaviour(other) {}
    ui::RectTransform* RootRectTransform() const override { return GetComponent<ui::RectTransform>(); }
};

void BM_ScrollListScrolling(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("List");
    auto* view = engine::GameObject::Create("View")->AddComponent<ui::RectTransform>();
    view->SetSizeDelta({400.0f, 1000.0f});
    auto* content =
        engine::GameObject::Create("Content", view->transform())->AddComponent<ui::RectTransform>();
    // Anchors and pivot both sit at the top left, so the content's y is the distance scrolled: 0
    // shows the top of the list and larger values move the content up.
    content->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    content->SetPivot({0.0f, 1.0f});
    auto* item = engine::GameObject::Create("Item", content->transform());
    item->AddComponent<ui::RectTransform>();
    item->AddComponent<BenchItem>();
    auto* listObject = engine::GameObject::Create("List");
    // Kept inactive until the sizes and roots are set, so the list is not activated with those
    // fields still unset.
    listObject->SetActive(false);
    auto* list = listObject->AddComponent<Game::UI::ScrollListEnhancement>();
    list->itemSize = {400.0f, 100.0f};
    list->space = 10.0f;
    list->scrollViewRoot = view;
    list->scrollContentRoot = content;
    list->listTemplateRectTransform = item->GetComponent<ui::RectTransform>();
    listObject->SetActive(true);
    int shown = 0;
    list->BindCallback(
        nullptr, [&shown](Game::UI::ScrollListEnhancement::IItem*, int index) { shown += index; }, nullptr);
    list->RefreshItemCount(1000);
    float y = 0.0f;
    // Each row takes 100 of item plus 10 of space, so 1000 rows span 110000; less the view's
    // height of 1000, the furthest scroll is 109000. Change this together with itemSize, space or
    // the item count.
    const float maxY = 1000.0f * 110.0f - 1000.0f;

    // Warm: a far jump each way puts every shown item in the pool at once, so the pool has reached
    // its size before measuring.
    for (float at : {maxY, 0.0f}) {
        content->SetAnchoredPosition({0.0f, at});
        list->UpdateItems();
    }
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        // One step is exactly one row. From 0, 990 steps reach 108900; the next would be 109010,
        // past maxY, so y returns to 0, a long jump that the warm-up has already made once.
        y += 110.0f;
        if (y > maxY) y = 0.0f;
        content->SetAnchoredPosition({0.0f, y});
        list->UpdateItems();
    });
    state.counters["shown_items"] = static_cast<double>(list->AllItems().size());
    benchmark::DoNotOptimize(shown);
    engine::Runtime::Reset();
}
BENCHMARK(BM_ScrollListScrolling);

// Each iteration closes the form, asks for it again and runs one frame, so the figure covers that
// whole frame as well as the two calls. The three frames beforehand let the first opening finish
// outside the measurement.
void BM_ReopenPooledForm(benchmark::State& state) {
    FormWorld world;
    world.Open<0>();
    engine::PlayerLoop::RunFrames(3, kFrame);
    bench::MeasureAllocations(state, "allocs_per_reopen", [] {
        Game::UI::UIUtility::CloseForm(BenchForm<0>::UniqueId());
        Game::UI::UIUtility::OpenForm(BenchForm<0>::UniqueId());
        engine::PlayerLoop::RunFrame(kFrame);
    });
}
BENCHMARK(BM_ReopenPooledForm);

} // namespace

BENCHMARK_MAIN();
