/*
 * Builds small UI scenes for tests and measures the rectangles that come out. A test makes a
 * canvas, passes it or any other component as the parent of a rect, then reads the laid-out
 * corners back as one rect and compares it within a tolerance. The engine runtime is global state,
 * so it is reset before and after each test.
 */
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string_view>

namespace uitest {

// A clean engine with one scene, helpers to build canvases and rect objects.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the scene is created, or it would act on the new scene too.
        engine::Runtime::Reset();
        engine::Scene::Create("UiTest");
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // An overlay canvas scaled from 1080 × 1920, matching width (0) or height (1).
    static ui::Canvas* MakeCanvas(std::string_view name, float match = 0.0f, int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<ui::RectTransform>();
        auto* canvas = go->AddComponent<ui::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        auto* scaler = go->AddComponent<ui::CanvasScaler>();
        scaler->matchWidthOrHeight = match;
        return canvas;
    }

    static ui::RectTransform* MakeRect(std::string_view name, engine::Component* parent,
                                       math::Vector2 anchorMin, math::Vector2 anchorMax, math::Vector2 pivot,
                                       math::Vector2 position, math::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        // Anchors and pivot go in before size and position, so the last two are applied against
        // the final anchors and pivot.
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // The rectangle's corners in world space, which for an overlay canvas are screen pixels.
    static math::Rect WorldRect(const ui::RectTransform* rt) {
        // Corners 0 and 2 are opposite ones, taken as minimum and maximum, so the result describes
        // the rectangle only while it is neither rotated nor mirrored.
        math::Vector3 c[4];
        rt->GetWorldCorners(c);
        return math::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
};

inline void ExpectRectNear(const math::Rect& actual, const math::Rect& expected, float tolerance = 0.01f) {
    // These are non-fatal checks, so one run reports each component that is off.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace uitest
