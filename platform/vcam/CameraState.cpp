/*
 * Blends two camera states into one and turns blend progress into a weight. Lerp mixes the
 * positions first, because the blended aim is measured from the blended position. Weight reshapes
 * linear progress by style into a number that can serve as Lerp's t. Both clamp t, so neither runs
 * past its end values.
 */
#include "platform/vcam/CameraState.h"
#include "platform/vcam/BlendDefinition.h"

#include "platform/math/Mathf.h"

namespace vcam {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = math::Mathf::Clamp01(t);
    CameraState out;
    out.position = math::Vector3::LerpUnclamped(a.position, b.position, t);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    if (a.hasLookAt && b.hasLookAt) {
        out.hasLookAt = true;
        out.referenceLookAt = math::Vector3::LerpUnclamped(a.referenceLookAt, b.referenceLookAt, t);
        const math::Vector3 aim = out.referenceLookAt - out.position;
        const math::Vector3 aimA = a.referenceLookAt - a.position;
        const math::Vector3 aimB = b.referenceLookAt - b.position;
        // A near-zero aim has no direction to build a look rotation from, so such a pair slerps
        // below, although out.hasLookAt stays true.
        if (aim.sqrMagnitude() > 1e-8f && aimA.sqrMagnitude() > 1e-8f && aimB.sqrMagnitude() > 1e-8f) {
            // What each rotation adds to looking straight at its point (its shake), blended.
            const math::Quaternion restA =
                math::Quaternion::Inverse(math::Quaternion::LookRotation(aimA)) * a.rotation;
            const math::Quaternion restB =
                math::Quaternion::Inverse(math::Quaternion::LookRotation(aimB)) * b.rotation;
            // At t = 0 aim equals aimA, so this product gives back a.rotation; at t = 1 it gives
            // b.rotation.
            out.rotation = math::Quaternion::LookRotation(aim) * math::Quaternion::Slerp(restA, restB, t);
            return out;
        }
    }
    out.rotation = math::Quaternion::Slerp(a.rotation, b.rotation, t);
    return out;
}

float BlendDefinition::Weight(Style style, float t) {
    t = math::Mathf::Clamp01(t);
    switch (style) {
    case Style::Cut:
        // A cut is complete even at t = 0.
        return 1.0f;
    case Style::EaseInOut:
        // Progress 0.25 becomes 0.15625 here, 0.0625 with EaseIn and 0.4375 with EaseOut.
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
