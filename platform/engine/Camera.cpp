/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps the list of enabled cameras. Results are computed on demand from the public
 * fields, the transform and the target's size, so nothing needs refreshing after a change. World
 * and screen points meet in viewport space, with pixelRect() as the link to pixels. OnEnable and
 * OnDisable maintain the list that main() and allCameras() read.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/EnabledList.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
detail::EnabledList<Camera>& List() {
    // Never destroyed: components released by static destructors at exit still find it.
    static auto* list = new detail::EnabledList<Camera>();
    return *list;
}
} // namespace

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

math::Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // Edges are scaled, clamped and rounded separately, not derived from a rounded width, so
    // neighbouring viewports meet exactly. On a target 1001 pixels wide, a left half ends at
    // 500.5, rounded to 501, and a right half begins at 501 too.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w, y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * h;
    // The max turns a negative width or height into an empty viewport.
    return math::Rect::MinMaxRect(std::round(x0), std::round(y0), std::round(std::max(x0, x1)),
                                  std::round(std::max(y0, y1)));
}

float Camera::aspect() const {
    const math::Rect r = pixelRect();
    // An empty viewport yields 1, which avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

math::Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return math::Matrix4x4::WorldToCamera(t->position(), t->rotation());
}

math::Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Keeps near positive and far beyond it, so the depth range is never empty: 0 for both gives
    // 0.0001 and 0.0011.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * a;
        return math::Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return math::Matrix4x4::Perspective(fieldOfView, a, n, f);
}

math::Vector3 Camera::WorldToViewportPoint(const math::Vector3& world) const {
    const math::Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const math::Vector4 clip = projectionMatrix() * math::Vector4{view.x, view.y, view.z, 1.0f};
    // Prevents a division by zero for points level with the camera, where the perspective w
    // vanishes.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // x and y go from -1..1 to 0..1, while z stays the view distance, which ViewportToWorldPoint()
    // expects back.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

math::Vector3 Camera::ViewportToScreenPoint(const math::Vector3& p) const {
    const math::Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

math::Vector3 Camera::ScreenToViewportPoint(const math::Vector3& p) const {
    const math::Rect r = pixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

math::Vector3 Camera::WorldToScreenPoint(const math::Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

math::Vector3 Camera::ViewportToWorldPoint(const math::Vector3& p) const {
    // Back through the projection to the view ray, then walk z metres along the view axis.
    const float ndcX = p.x * 2.0f - 1.0f, ndcY = p.y * 2.0f - 1.0f;
    math::Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, p.z};
    } else {
        // Half the view's height one metre ahead. At 60 degrees t is about 0.577, so the top edge
        // (p.y = 1) at z = 10 lies 5.77 metres above the axis.
        const float t = std::tan(fieldOfView * math::Mathf::Deg2Rad * 0.5f);
        view = {ndcX * t * aspect() * p.z, ndcY * t * p.z, p.z};
    }
    const Transform* tr = transform();
    return math::Matrix4x4::TRS(tr->position(), tr->rotation(), math::Vector3::one).MultiplyPoint3x4(view);
}

math::Vector3 Camera::ScreenToWorldPoint(const math::Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::ScreenPointToRay(const math::Vector2& screen, math::Vector3& origin,
                              math::Vector3& direction) const {
    origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // A second point one metre deeper under the same pixel gives the direction. In orthographic
    // mode the two differ only in depth, so the ray runs parallel to the view axis.
    const math::Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    direction = (far - origin).normalized();
}

Camera* Camera::main() {
    for (Camera* c : List().items()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// This is the live list: enabling or disabling a camera while looping over it changes it.
const std::vector<Camera*>& Camera::allCameras() { return List().items(); }

void Camera::OnEnable() { List().Add(this, listSlot_); }

void Camera::OnDisable() {
    List().Remove(listSlot_, [](Camera& c) -> detail::ListSlot& { return c.listSlot_; });
}

namespace {
// Viewport rect as a record: x, y, width, height.
struct RectFields {
    // A reference, so what a loading visitor stores lands in the camera's own rect.
    math::Rect& r;
    void Visit(FieldVisitor& v) {
        v.Field("x", r.x);
        v.Field("y", r.y);
        v.Field("width", r.width);
        v.Field("height", r.height);
    }
};
} // namespace

void Camera::Visit(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("depth", depth);
    // The mask goes through a signed int and back without losing bits: 0xFFFFFFFF is visited as
    // -1.
    int mask = static_cast<int>(cullingMask);
    v.Field("cullingMask", mask);
    cullingMask = static_cast<std::uint32_t>(mask);
    RectFields rf{rect};
    v.Field("rect", rf);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    v.Field("allowHDR", allowHDR);
    v.Field("renderType", renderType);
    v.Field("cameraStack", cameraStack);
}

} // namespace engine
