/*
 * Checks a sign whose text and arrow fade with the main camera's distance and which turns to face
 * that camera. Each case starts from the prefab's own sign and moves the camera with CameraAt,
 * which also runs a frame, then reads the alpha and rotation that the frame left. The fade
 * arithmetic is also tested directly, through the static FadeAlpha, for ranges with no width or
 * with reversed ends.
 */
#include "game/track/RaceEndIndicator.h"
#include "game/AssetTypes.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/TextMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using Game::Level::RaceEndIndicator;
using math::Quaternion;
using math::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped race-end sign at the origin, and a main camera that the cases move about.
class RaceEndIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Game::RegisterAssetTypes();
        engine::Scene::Create("Lv");
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Track/RaceEnd.prefab");
        // A fatal failure in SetUp makes googletest skip the test body, so the cases use the sign,
        // its text and its arrow without null checks.
        ASSERT_NE(prefab, nullptr);
        sign = prefab->Instantiate()->GetComponent<RaceEndIndicator>();
        ASSERT_NE(sign, nullptr);
        ASSERT_NE(sign->Text(), nullptr);
        ASSERT_NE(sign->Arrow(), nullptr);
        auto* cameraObject = engine::GameObject::Create("MainCamera");
        // Nothing hands this camera to the sign, which has to find the main camera by itself.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    void CameraAt(const Vector3& p) {
        camera->transform()->SetPosition(p);
        engine::PlayerLoop::RunFrame(kFrame);
    }
    float TextAlpha() const { return sign->Text()->color().a; }
    // Reads the renderer's own material copy, because the shared one keeps its alpha of 1.
    float ArrowAlpha() const { return sign->Arrow()->material()->color.a; }

    RaceEndIndicator* sign = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(RaceEndIndicatorTest, TextAndArrowFadeInWithTheCamerasDistance) {
    const auto range = sign->DisappearDistance();
    ASSERT_LT(range.min, range.max);
    const float mid = (range.min + range.max) * 0.5f;
    struct Case {
        // The fade is linear between the two ends and clamped outside them: half way gives 0.5,
        // and four times the maximum still gives 1.
        float distance, alpha;
    } cases[] = {{0.0f, 0.0f}, {range.min, 0.0f}, {mid, 0.5f}, {range.max, 1.0f}, {range.max * 4.0f, 1.0f}};
    for (const Case& c : cases) {
        CameraAt({0.0f, 0.0f, -c.distance});
        EXPECT_NEAR(TextAlpha(), c.alpha, 1e-4f) << "at " << c.distance << " m";
        EXPECT_NEAR(ArrowAlpha(), c.alpha, 1e-4f) << "at " << c.distance << " m";
    }
    // The fade changes the sign's own material copy only, and keeps the colours' RGB.
    const auto shared = sign->Arrow()->sharedMaterials.front();
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
    EXPECT_FLOAT_EQ(sign->Arrow()->material()->color.r, shared->color.r);
    EXPECT_FLOAT_EQ(sign->Text()->color().r, 0.98f);
}

TEST_F(RaceEndIndicatorTest, ADegenerateRangeCutsAtItsMinimumInsteadOfGivingNaN) {
    const Game::Utility::RangeFloat same{10.0f, 10.0f}, upside{10.0f, 4.0f};
    // A plain (distance - min) / (max - min) would be 0 / 0 at 10.0 here. The expected result is a
    // step: 0 at 9.9 and 1 from 10.0 on.
    EXPECT_EQ(RaceEndIndicator::FadeAlpha(9.9f, same), 0.0f);
    EXPECT_EQ(RaceEndIndicator::FadeAlpha(10.0f, same), 1.0f);
    EXPECT_EQ(RaceEndIndicator::FadeAlpha(7.0f, upside), 0.0f);
    EXPECT_EQ(RaceEndIndicator::FadeAlpha(12.0f, upside), 1.0f);
}

TEST_F(RaceEndIndicatorTest, TurnsAboutTheVerticalOnlyToFaceTheCamera) {
    // Tilted by the level: its X and Z rotation stay whatever the camera does.
    sign->transform()->SetRotation(Quaternion::Euler(10.0f, 0.0f, 5.0f));
    struct Case {
        Vector3 camera;
        // The expected yaw is atan2(x, z) of the camera's position, whatever its height: x -30 and
        // z 30 give -45, which is 315 in the range 0 to 360.
        float yaw;
    } cases[] = {{{0.0f, 3.0f, -50.0f}, 180.0f},
                 {{50.0f, 20.0f, 0.0f}, 90.0f},
                 {{-30.0f, -8.0f, 30.0f}, 315.0f},
                 {{0.0f, 40.0f, 60.0f}, 0.0f}};
    for (const Case& c : cases) {
        CameraAt(c.camera);
        const Vector3 e = sign->transform()->eulerAngles();
        const float yaw = std::fmod(e.y + 360.0f, 360.0f);
        // Takes the shorter way round the circle, so that 359.99 against an expected 0 counts as
        // 0.01 off.
        EXPECT_NEAR(std::min(std::fabs(yaw - c.yaw), 360.0f - std::fabs(yaw - c.yaw)), 0.0f, 0.05f)
            << "camera at " << c.camera.x << ", " << c.camera.y << ", " << c.camera.z;
        EXPECT_NEAR(e.x, 10.0f, 0.05f);
        EXPECT_NEAR(e.z, 5.0f, 0.05f);
    }
}

TEST_F(RaceEndIndicatorTest, WithoutAMainCameraNothingChanges) {
    CameraAt({0.0f, 0.0f, -100.0f});
    ASSERT_NEAR(TextAlpha(), 1.0f, 1e-4f);
    const Quaternion before = sign->transform()->rotation();
    camera->gameObject()->SetActive(false);
    engine::PlayerLoop::RunFrame(kFrame);
    EXPECT_NEAR(TextAlpha(), 1.0f, 1e-4f);
    // Compared exactly, since a frame without a camera should leave the rotation unwritten.
    EXPECT_TRUE(sign->transform()->rotation() == before);
}

} // namespace
