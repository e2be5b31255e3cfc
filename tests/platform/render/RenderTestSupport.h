/*
 * Gives pixel tests a fresh scene, a GL renderer and helpers that build objects and read the
 * result back. The usual path is to place a camera and objects, call RenderFrame(), which draws
 * and fills the shared pixel buffer, then probe that buffer with At() and judge colours with
 * Luma(), Reddish() or IsRed(). The GL context is shared by the whole test binary, while scene,
 * backend and render system are rebuilt for each test. The buffer is empty until the first
 * RenderFrame().
 */
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

// One GL context for the whole test binary: making one costs tens of milliseconds on llvmpipe.
inline render::HeadlessContext* SharedContext(std::string& error) {
    // Both statics are initialised on the first call alone, so a failed attempt is remembered too:
    // later callers get null and the same reason without another try.
    static std::string why;
    static std::unique_ptr<render::HeadlessContext> ctx = render::HeadlessContext::TryCreate(why);
    error = why;
    return ctx.get();
}

// A clean scene, a headless GL renderer drawing into an off-screen 540 × 960 "screen", and helpers
// to build objects and read pixels back. Without a GL context the tests skip on a desktop but fail
// in CI, where llvmpipe is always there.
class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // FAIL and GTEST_SKIP return from this function only. A derived SetUp() that calls this
        // one has to check IsSkipped() before it uses the scene or the backend.
        if (!SharedContext(error)) {
            if (std::getenv("CI")) FAIL() << "no headless GL context in CI: " << error;
            GTEST_SKIP() << "no headless GL context: " << error;
        }
        engine::Runtime::Reset();
        engine::Scene::Create("Test");
        engine::Screen::SetSize(540, 960);
        // Exact colours: tests that want the tone map turn HDR on.
        asset.supportsHDR = false;
        // The active asset is set by address, so this member has to stay alive until TearDown()
        // clears the pointer.
        render::RenderPipelineAsset::SetActive(&asset);
        backend = std::make_unique<render::GlBackend>(true);
        system = std::make_unique<render::RenderSystem>(*backend);
    }
    void TearDown() override {
        // The render system was built on a reference to the backend, so it goes first. The scene
        // is reset while the backend still exists. GoogleTest runs TearDown() after a skipped
        // SetUp() as well, when both pointers are still null and reset() does nothing.
        system.reset();
        engine::Runtime::Reset();
        backend.reset();
        render::RenderPipelineAsset::SetActive(nullptr);
    }

    engine::Camera* MakeCamera(const math::Vector3& at, const math::Vector3& lookAt,
                               const char* name = "Camera") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        // The position is set before this call because the direction to the target depends on
        // where the camera stands.
        go->transform()->LookAt(lookAt);
        auto* cam = go->AddComponent<engine::Camera>();
        return cam;
    }
    engine::Light* MakeSun(const math::Vector3& euler, float intensity = 1.0f) {
        auto* go = engine::GameObject::Create("Sun");
        go->transform()->SetEulerAngles(euler);
        auto* light = go->AddComponent<engine::Light>();
        light->intensity = intensity;
        return light;
    }
    static std::shared_ptr<engine::Material> Mat(const math::Color& c, const char* shader = "Lit") {
        auto m = std::make_shared<engine::Material>(shader);
        m->color = c;
        return m;
    }
    engine::GameObject* MakeObject(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, const math::Vector3& at) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }

    // Renders one frame and reads the screen back.
    void RenderFrame() {
        system->Render();
        // A failed ASSERT leaves this helper but not the test that called it. Each call overwrites
        // the buffer and its size, so a test that compares two frames has to copy the first.
        ASSERT_TRUE(backend->ReadScreen(pixels, width, height));
    }
    // Rows are stored one after another, bottom row first, so y grows upwards. With a width of
    // 540, At(270, 480) reads index 480 * 540 + 270 = 259470. There is no bounds check: x and y
    // must lie inside the last frame read.
    math::Color32 At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // The weights add up to 1, so a grey of level 100 gives about 100 and the result stays on the
    // scale of the channels.
    static float Luma(math::Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    // For looking at a failing case: GR_SHOT_DIR=/tmp/shots writes each test's last frame.
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("GR_SHOT_DIR"))
            render::WritePng(std::string(dir) + "/" + name + ".png", pixels, width, height);
    }

    // Declared before the backend and the system, so it is destroyed after them.
    render::RenderPipelineAsset asset;
    std::unique_ptr<render::GlBackend> backend;
    std::unique_ptr<render::RenderSystem> system;
    std::vector<math::Color32> pixels;
    int width = 0, height = 0;
};

// Compares each axis on its own, not the distance, and a difference equal to the tolerance passes.
// A NaN in either vector fails, because comparisons with NaN are false.
inline ::testing::AssertionResult Near(const math::Vector3& a, const math::Vector3& b,
                                       float tolerance = 1e-5f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
        std::abs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Red has to be bright and more than three times each other channel: (200, 60, 60) passes since
// 200 > 180, (200, 70, 0) fails since 200 < 210.
inline bool Reddish(math::Color32 c) { return c.r > 90 && c.r > 3 * c.g && c.r > 3 * c.b; }

inline ::testing::AssertionResult IsRed(math::Color32 c) {
    if (Reddish(c)) return ::testing::AssertionSuccess();
    // The int casts make the channels print as numbers; byte-sized ones would be streamed as
    // characters.
    return ::testing::AssertionFailure()
           << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ") is not red";
}

} // namespace rendertest
