/*
 * Loads a scene from JSON text and checks that the field values arrive in live components, then
 * runs half a second to see that the loaded objects work together. The component types are
 * registered with the asset system in the fixture's set-up, ahead of parsing and building. In the
 * text, enums are plain numbers and one object refers to another by its name.
 */
#include "platform/asset/EffectTypes.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VcamTypes.h"
#include "platform/vcam/VirtualCamera.h"

#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using enginetest::Near;

class SceneFileTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so the engine is prepared only because it is
        // called here.
        EngineTest::SetUp();
        vcam::RegisterAssetTypes();
        asset::RegisterEffectTypes();
    }
};

// A dolly shot on a path, a cart, the brain, and one of each effect, as a scene file writes them.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Path", "components": [{"type": "SmoothPath", "fields": {
        "waypoints": [{"position": [0, 2, 0]}, {"position": [0, 2, 20]}], "looped": false}}]},
    {"name": "Shot", "components": [
        {"type": "VirtualCamera", "fields": {"priority": 30, "fieldOfView": 45}},
        {"type": "TrackedDolly", "fields": {"path": "Path", "pathPosition": 5, "positionUnits": 1,
                                            "pathOffset": [1, 0, 0]}}]},
    {"name": "Cart", "components": [{"type": "DollyCart", "fields": {
        "path": "Path", "speed": 2, "positionUnits": 1, "updateMethod": 2}}]},
    {"name": "Main", "components": [{"type": "CameraBrain", "fields": {
        "defaultBlend": {"style": 0, "time": 0}}}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 2, "startLifetime": {"min": 1, "max": 2}, "simulationSpace": 1,
                 "playOnAwake": true, "maxParticles": 64},
        "emission": {"rateOverTime": 20, "bursts": [{"time": 0, "count": 5}]},
        "colorOverLifetime": {"enabled": true, "color": {
            "colorKeys": [{"color": [1, 0, 0], "time": 0}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}},
        {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 2}}]},
    {"name": "Tyre", "components": [{"type": "TrailRenderer", "fields": {
        "time": 1.5, "minVertexDistance": 0.2, "colorGradient": {
            "colorKeys": [{"color": [0, 0, 0], "time": 0}], "alphaKeys": [{"alpha": 0.5, "time": 0}]}}}]},
    {"name": "Pointer", "components": [{"type": "Animator", "fields": {"speed": 2}}]}
  ]
})";

TEST_F(SceneFileTest, CamerasAndEffectsLoadFromASceneFile) {
    auto file = asset::SceneAsset::Parse("Assets/Game/Scene/Test.scene", kScene);
    // Reuses the active scene if there is one, so the objects are built into the scene that is
    // already current.
    engine::Scene* scene =
        engine::Scene::GetActive() ? engine::Scene::GetActive() : engine::Scene::Create("Test");
    file->Build(*scene);

    auto* shot = scene->Find("Shot")->GetComponent<vcam::VirtualCamera>();
    // A fatal check, because the pointer is used right after it and a null would crash the test
    // program instead of failing the test.
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->priority(), 30);
    auto* dolly = shot->trackedDolly();
    ASSERT_NE(dolly, nullptr);
    // The file gives only the object name "Path"; the loaded reference must point to the
    // SmoothPath component on that object.
    EXPECT_EQ(dolly->path.get(), scene->Find("Path")->GetComponent<vcam::SmoothPath>());
    // The file writes this unit as 1, so the number and the order of the enum have to stay in
    // step, or saved scenes change their meaning.
    EXPECT_EQ(dolly->positionUnits, vcam::PositionUnits::Distance);

    auto* smoke = scene->Find("Smoke")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->main.maxParticles, 64);
    ASSERT_EQ(smoke->emission.bursts.size(), 1u);
    // The alpha keys run from 1 at time 0 to 0 at time 1, so halfway gives 0.5.
    EXPECT_NEAR(smoke->colorOverLifetime.color.Evaluate(0.5f).a, 0.5f, 1e-5f);
    EXPECT_TRUE(smoke->isPlaying()) << "play on awake from the file";
    auto* tyre = scene->Find("Tyre")->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(tyre, nullptr);
    EXPECT_FLOAT_EQ(tyre->time, 1.5f);
    EXPECT_FLOAT_EQ(tyre->colorGradient.Evaluate(0.0f).a, 0.5f);
    EXPECT_FLOAT_EQ(scene->Find("Pointer")->GetComponent<engine::Animator>()->speed, 2.0f);

    // Four frames of 0.125 s, a step that is exact in binary, make exactly half a second for the
    // checks below.
    Frames(4, 0.125f);
    auto* main = scene->Find("Main");
    // The path starts at height 2 and runs along +Z. Five metres along it, with the offset of 1 in
    // x, is (1, 2, 5).
    EXPECT_TRUE(Near(main->transform()->position(), {1, 2, 5}, 1e-3f)) << "the brain shows the dolly shot";
    // A speed of 2 for half a second moves the cart 1 m.
    EXPECT_NEAR(scene->Find("Cart")->GetComponent<vcam::DollyCart>()->position, 1.0f, 1e-5f);
    // That is 5 from the burst plus 20 × 0.5 = 10. None has expired, as the shortest lifetime is 1
    // s, and the limit of 64 is not reached. A longer run would need both taken into account.
    EXPECT_EQ(smoke->particleCount(), 15) << "the burst and half a second at 20 a second";
}

} // namespace
