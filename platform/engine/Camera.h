#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/detail/EnabledList.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class FieldVisitor;
class RenderTexture;

enum class CameraClearFlags : std::uint8_t {
    Skybox,     // the gradient sky of RenderSettings, and depth
    SolidColor, // backgroundColor, and depth
    Depth,      // depth only: draws over what is there
    Nothing,
};

// A base camera clears (per its flags) and renders into its target; an overlay camera renders
// only as part of a base camera's stack, into that base camera's target, after it.
enum class CameraRenderType : std::uint8_t { Base, Overlay };

// A view of the scene. Looks down its transform's +Z with +Y up. Enabled base cameras render each
// frame in ascending depth; each draws the renderers whose layer is in its cullingMask into its
// viewport rect of its target (the window when targetTexture is null).
class Camera final : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;           // half the view's height, metres
    float nearClipPlane = 0.3f;              // metres
    float farClipPlane = 1000.0f;            // metres
    float depth = 0.0f;                      // render order among base cameras, lower first
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n set: layer n is drawn
    // Normalised viewport: (0, 0, 1, 1) is the whole target; origin bottom-left.
    math::Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    math::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool allowHDR = true; // renders to a float target when the pipeline has HDR on

    CameraRenderType renderType = CameraRenderType::Base;
    // Overlay cameras drawn after this base camera, into its target, in list order. Entries that
    // are null, not overlays, or disabled are skipped.
    std::vector<Ref<Camera>> cameraStack;

    // Size of the render target in pixels (the screen's when there is no target texture).
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels (rect scaled and clamped to the target).
    math::Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const; // viewport width / height

    math::Matrix4x4 worldToCameraMatrix() const;
    math::Matrix4x4 projectionMatrix() const;

    // Screen points are target pixels (origin bottom-left) with z = metres in front of the camera;
    // viewport points are the same in 0..1 of the viewport.
    math::Vector3 WorldToScreenPoint(const math::Vector3& world) const;
    math::Vector3 WorldToViewportPoint(const math::Vector3& world) const;
    math::Vector3 ScreenToWorldPoint(const math::Vector3& screen) const;
    math::Vector3 ViewportToWorldPoint(const math::Vector3& viewport) const;
    math::Vector3 ScreenToViewportPoint(const math::Vector3& screen) const;
    math::Vector3 ViewportToScreenPoint(const math::Vector3& viewport) const;
    // The ray from the camera through a screen point: origin on the near plane, unit direction.
    void ScreenPointToRay(const math::Vector2& screen, math::Vector3& origin, math::Vector3& direction) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled and active cameras, in the order they became so.
    static const std::vector<Camera*>& allCameras();

    // "fieldOfView", "orthographic", "orthographicSize", "nearClipPlane", "farClipPlane", "depth",
    // "cullingMask", "rect", "clearFlags", "backgroundColor", "allowHDR", "renderType",
    // "cameraStack".
    void Visit(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    detail::ListSlot listSlot_;
};

} // namespace engine
