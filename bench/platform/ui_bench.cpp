// A form of 200 UI elements as a screen of the game would have them: 10 rows, each a sliced
// panel with an icon, a radial gauge, a label, a figure and a button with its caption, under a
// canvas group, plus a scrolled list window with a rect mask. Reports per frame: the canvas update
// (screen fit, layout walk, inherited state), the batching (meshes, clipping, regrouping into
// draws) and, for the animated case, both together while gauges fill and figures count; the draw
// calls and vertices the batcher produced; and the heap allocations per frame (0 in steady
// state). The pointer raycast against the same form is measured too.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasBatcher.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Form {
    ui::Canvas* canvas = nullptr;
    std::vector<ui::Image*> gauges;
    std::vector<ui::Text*> figures;
    int elements = 0;
};

ui::RectTransform* Rect(engine::Transform* parent, math::Vector2 anchor, math::Vector2 at, math::Vector2 size,
                        Form& form) {
    auto* go = engine::GameObject::Create("E", parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    ++form.elements;
    return rt;
}

Form BuildForm() {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    engine::Screen::SetSize(1080, 2340);
    auto atlas = std::make_shared<engine::Texture2D>(256, 256);
    auto sprite = [&](float x, float y, float w, float h, float border) {
        auto s = std::make_shared<ui::Sprite>();
        s->texture = atlas;
        s->rect = {x, y, w, h};
        s->border = {border, border, border, border};
        return s;
    };
    const auto panel = sprite(0, 0, 96, 96, 32), icon = sprite(192, 0, 64, 64, 0),
               disc = sprite(0, 128, 128, 128, 0);

    Form form;
    auto* root = engine::GameObject::Create("Form");
    root->AddComponent<ui::RectTransform>();
    form.canvas = root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    ++form.elements;
    auto* group = Rect(root->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920}, form);
    group->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.9f);
    for (int row = 0; row < 10; ++row) {
        auto* bg = Rect(group->transform(), {0.5f, 1}, {0, -90.0f - 150.0f * row}, {1000, 140}, form);
        auto* bgImage = bg->gameObject()->AddComponent<ui::Image>();
        bgImage->SetSprite(panel);
        bgImage->SetType(ui::Image::Type::Sliced);
        Rect(bg->transform(), {0, 0.5f}, {70, 0}, {100, 100}, form)
            ->gameObject()
            ->AddComponent<ui::Image>()
            ->SetSprite(icon);
        auto* gauge = Rect(bg->transform(), {0, 0.5f}, {190, 0}, {110, 110}, form)
                          ->gameObject()
                          ->AddComponent<ui::Image>();
        gauge->SetSprite(disc);
        gauge->SetType(ui::Image::Type::Filled);
        form.gauges.push_back(gauge);
        auto* label = Rect(bg->transform(), {0.5f, 0.5f}, {-40, 0}, {300, 80}, form)
                          ->gameObject()
                          ->AddComponent<ui::Text>();
        label->SetText("Upgrade level");
        label->SetFontSize(40);
        auto* figure = Rect(bg->transform(), {0.5f, 0.5f}, {170, 0}, {160, 80}, form)
                           ->gameObject()
                           ->AddComponent<ui::Text>();
        figure->SetText("00000");
        figure->SetFontSize(48);
        form.figures.push_back(figure);
        auto* button = Rect(bg->transform(), {1, 0.5f}, {-110, 0}, {180, 110}, form);
        auto* buttonImage = button->gameObject()->AddComponent<ui::Image>();
        buttonImage->SetSprite(panel);
        buttonImage->SetType(ui::Image::Type::Sliced);
        button->gameObject()->AddComponent<ui::Button>();
        Rect(button->transform(), {0.5f, 0.5f}, {0, 0}, {160, 90}, form)
            ->gameObject()
            ->AddComponent<ui::Text>()
            ->SetText("Buy");
    }
    // A list window: 130 rows of which the mask shows a few, the rest cut or dropped.
    auto* view = Rect(group->transform(), {0.5f, 0}, {0, 220}, {900, 300}, form);
    view->gameObject()->AddComponent<ui::RectMask2D>();
    auto* content = Rect(view->transform(), {0.5f, 1}, {0, 0}, {900, 0}, form);
    while (form.elements < 200) {
        const int i = form.elements;
        auto* item = Rect(content->transform(), {0.5f, 1}, {0, -30.0f - 70.0f * static_cast<float>(i % 60)},
                          {860, 60}, form);
        auto* image = item->gameObject()->AddComponent<ui::Image>();
        image->SetSprite(panel);
        image->SetType(ui::Image::Type::Sliced);
    }
    return form;
}

struct Counters {
    int draws = 0, vertices = 0;
};

Counters BatchAll(ui::CanvasBatcher& batcher) {
    Counters c;
    for (const ui::Canvas* unit : ui::Canvas::sortedUnits()) {
        batcher.Build(*unit);
        c.draws += static_cast<int>(batcher.batches().size());
        c.vertices += static_cast<int>(batcher.vertices().size());
    }
    return c;
}

void Report(benchmark::State& state, const Form& form, const Counters& c) {
    state.counters["elements"] = form.elements;
    state.counters["draw_calls"] = c.draws;
    state.counters["vertices"] = c.vertices;
}

// The canvas update alone: screen fit, the layout walk over 200 rect transforms, what groups and
// masks pass down.
void BM_UiLayout200(benchmark::State& state) {
    Form form = BuildForm();
    ui::Canvas::ForceUpdateCanvases();
    bench::MeasureAllocations(state, "allocs_per_frame", [] { ui::Canvas::ForceUpdateCanvases(); });
    state.counters["elements"] = form.elements;
}
BENCHMARK(BM_UiLayout200);

// Batching a steady form: every mesh is cached, the geometry is regrouped into draws.
void BM_UiBatch200(benchmark::State& state) {
    Form form = BuildForm();
    ui::CanvasBatcher batcher;
    ui::Canvas::ForceUpdateCanvases();
    Counters c = BatchAll(batcher);
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { c = BatchAll(batcher); });
    Report(state, form, c);
}
BENCHMARK(BM_UiBatch200);

// A HUD frame: ten gauges fill, ten figures count (their meshes rebuilt), then layout and
// batching.
void BM_UiAnimatedFrame200(benchmark::State& state) {
    Form form = BuildForm();
    ui::CanvasBatcher batcher;
    char digits[8];
    int frame = 0;
    auto step = [&] {
        ++frame;
        for (std::size_t i = 0; i < form.gauges.size(); ++i)
            form.gauges[i]->SetFillAmount(static_cast<float>((frame + static_cast<int>(i) * 7) % 100) /
                                          100.0f);
        for (std::size_t i = 0; i < form.figures.size(); ++i) {
            std::snprintf(digits, sizeof digits, "%05d", (frame * 13 + static_cast<int>(i)) % 100000);
            form.figures[i]->SetText(digits);
        }
        ui::Canvas::ForceUpdateCanvases();
        return BatchAll(batcher);
    };
    for (int i = 0; i < 200; ++i)
        step(); // every digit rasterised, every buffer grown
    Counters c;
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { c = step(); });
    Report(state, form, c);
}
BENCHMARK(BM_UiAnimatedFrame200);

// A resize: every rectangle changes, every mesh is rebuilt (glyphs for both scales are cached
// after the first two frames).
void BM_UiResize200(benchmark::State& state) {
    Form form = BuildForm();
    ui::CanvasBatcher batcher;
    bool tall = false;
    auto step = [&] {
        tall = !tall;
        engine::Screen::SetSize(1080, tall ? 2340 : 1920);
        ui::Canvas::ForceUpdateCanvases();
        return BatchAll(batcher);
    };
    step();
    step();
    Counters c;
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { c = step(); });
    Report(state, form, c);
}
BENCHMARK(BM_UiResize200);

// One pointer raycast through the whole form, topmost first.
void BM_UiRaycast200(benchmark::State& state) {
    Form form = BuildForm();
    ui::Canvas::ForceUpdateCanvases();
    std::vector<ui::RaycastResult> hits;
    hits.reserve(64);
    bench::MeasureAllocations(state, "allocs_per_raycast", [&] {
        ui::EventSystem::RaycastAll({900, 2000}, hits);
    });
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["elements"] = form.elements;
}
BENCHMARK(BM_UiRaycast200);

} // namespace

BENCHMARK_MAIN();
