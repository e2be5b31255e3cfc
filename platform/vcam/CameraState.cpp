#include "platform/vcam/CameraState.h"
#include "platform/vcam/BlendDefinition.h"

#include "platform/math/Mathf.h"

namespace vcam {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = math::Mathf::Clamp01(t);
    CameraState out;
    out.position = math::Vector3::LerpUnclamped(a.position, b.position, t);
    out.rotation = math::Quaternion::Slerp(a.rotation, b.rotation, t);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return out;
}

float BlendDefinition::Weight(Style style, float t) {
    t = math::Mathf::Clamp01(t);
    switch (style) {
    case Style::Cut:
        return 1.0f;
    case Style::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    case Style::EaseIn:
        return t * t;
    case Style::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Style::Linear:
        return t;
    }
    return t;
}

} // namespace vcam
