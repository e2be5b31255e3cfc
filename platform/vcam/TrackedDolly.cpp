/*
 * Places a camera state on a path, first moving the stored path position to follow a target when
 * the automatic dolly is on. The result stays in pathPosition, so each search starts from where
 * the last call ended. Only the state's position is written; its rotation is left to the caller.
 */
#include "platform/vcam/TrackedDolly.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/CameraState.h"
#include "platform/vcam/SmoothPath.h"

#include <cmath>

namespace vcam {

void TrackedDolly::MutateCameraState(const engine::Transform* follow, CameraState& state) {
    SmoothPath* p = path.get();
    if (!p) return;
    if (autoDolly.enabled && follow) {
        // The search counts in segments, so the stored position is converted to native units
        // first.
        const float previous = p->ToNativePathUnits(pathPosition, positionUnits);
        const float closest = p->FindClosestPoint(follow->position(), static_cast<int>(std::floor(previous)),
                                                  autoDolly.searchRadius, autoDolly.searchResolution);
        // The offset can push this past the path's end; the conversion below wraps or clamps it.
        pathPosition = p->FromPathNativeUnits(closest, positionUnits) + autoDolly.positionOffset;
    }
    const float native = p->ToNativePathUnits(pathPosition, positionUnits);
    const math::Quaternion frame = p->EvaluateOrientation(native);
    state.position = p->EvaluatePosition(native) + frame * pathOffset;
}

void TrackedDolly::Visit(engine::FieldVisitor& v) {
    v.Field("path", path);
    v.Field("pathPosition", pathPosition);
    v.Field("positionUnits", positionUnits);
    v.Field("pathOffset", pathOffset);
    v.Field("autoDolly", autoDolly);
}

} // namespace vcam
