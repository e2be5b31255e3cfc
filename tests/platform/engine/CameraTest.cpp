/*
 * Checks how a camera maps its viewport and points to pixels, and how the main camera and main
 * light are picked. The expected pixels follow from the size of the screen or of the target
 * texture, which each geometry test sets first. The selection tests change tags, enabled flags and
 * the sun step by step, and ask again after each change.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

#include <memory>

namespace enginetest {
namespace {

using engine::Camera;
using math::Vector3;

class CameraTest : public EngineTest {
protected:
    // Places the object before the camera is added. Each call makes a new object, so a test can
    // hold several cameras.
    Camera* MakeCamera(const Vector3& at, const Vector3& euler = {}) {
        auto* go = Make("Cam");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewportRectInTargetPixels) {
    engine::Screen::SetSize(1600, 900);
    Camera* cam = MakeCamera({});
    cam->rect = {0.25f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(cam->pixelRect(), math::Rect(400, 0, 800, 900));
    // The edges are clamped, not the size: x runs from -0.5 to 0.5 and is cut to 0 to 0.5, giving
    // 800 pixels and not 1600. In y, 0.5 to 2.5 becomes 0.5 to 1, giving 450.
    cam->rect = {-0.5f, 0.5f, 1.0f, 2.0f}; // clamped to the target
    EXPECT_EQ(cam->pixelRect(), math::Rect(0, 450, 800, 450));
    // A target texture replaces the screen as the reference, so the aspect is 256 / 128 = 2
    // whatever the screen size.
    cam->targetTexture = std::make_shared<engine::RenderTexture>(256, 128);
    cam->rect = {0, 0, 1, 1};
    EXPECT_EQ(cam->pixelRect(), math::Rect(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

// Points ahead of a camera land where a person looking through it sees them, both projections,
// and screen points go back to the same world points.
TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    engine::Screen::SetSize(540, 960);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        // Moved and turned away from the origin, so that an ignored position or rotation would
        // show up.
        Camera* cam = MakeCamera({0, 2, -10}, {0, 30, 0});
        cam->orthographic = ortho;
        const Vector3 ahead = cam->transform()->TransformPoint({0, 0, 7});
        // The centre of a 540 by 960 screen is (270, 480), and z carries the distance ahead of the
        // camera.
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(ahead), {270, 480, 7}, 1e-2f));
        const Vector3 right = cam->transform()->TransformPoint({1, 0, 7});
        EXPECT_GT(cam->WorldToScreenPoint(right).x, 270.0f);
        // Screen y grows upwards, so a higher point has a larger y.
        const Vector3 up = cam->transform()->TransformPoint({0, 1, 7});
        EXPECT_GT(cam->WorldToScreenPoint(up).y, 480.0f);
        for (const Vector3 s : {Vector3{10, 20, 3}, Vector3{500, 900, 40}}) {
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 1e-2f));
        }
        Vector3 origin, dir;
        cam->ScreenPointToRay({270, 480}, origin, dir);
        EXPECT_TRUE(Near(dir, cam->transform()->forward(), 1e-4f));
        // Leaves no camera behind for the second projection.
        engine::Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraTag) {
    Camera* a = MakeCamera({});
    Camera* b = MakeCamera({});
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    // The camera made first wins although it was tagged last, so the order of tagging does not
    // count.
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, MainLightIsTheSunOrTheBrightestDirectional) {
    auto* dim = Make("Dim")->AddComponent<engine::Light>();
    dim->intensity = 0.5f;
    auto* bright = Make("Bright")->AddComponent<engine::Light>();
    auto* point = Make("Point")->AddComponent<engine::Light>();
    point->type = engine::LightType::Point;
    // Far brighter than the others, yet passed over because it is not directional.
    point->intensity = 10.0f;
    EXPECT_EQ(engine::Light::mainLight(), bright);
    engine::RenderSettings::Get().sun = dim;
    EXPECT_EQ(engine::Light::mainLight(), dim);
    // A disabled sun loses its priority, and the choice falls back to brightness.
    dim->SetEnabled(false);
    EXPECT_EQ(engine::Light::mainLight(), bright);
    engine::Runtime::Reset();
    EXPECT_EQ(engine::Light::mainLight(), nullptr);
    EXPECT_EQ(engine::RenderSettings::Get().sun.get(), nullptr);
}

} // namespace
} // namespace enginetest
