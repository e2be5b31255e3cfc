#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/PositionUnits.h"

namespace engine {
class Transform;
}

namespace vcam {

class SmoothPath;
struct CameraState;

// The body of a virtual camera that rides a path: the camera stands at `pathPosition` on `path`
// (in `positionUnits`), shifted by `pathOffset` in the path's frame there. With the automatic
// dolly on, the position is instead the point of the path nearest the follow target, plus
// `autoDolly.positionOffset`, searched near the last position.
class TrackedDolly final : public engine::Component {
public:
    struct AutoDolly {
        bool enabled = false;
        float positionOffset = 0.0f; // in the body's position units
        int searchRadius = 2;        // segments on each side of the last position; < 0 searches all
        int searchResolution = 5;    // coarse samples per segment
        void Visit(engine::FieldVisitor& v) {
            v.Field("enabled", enabled);
            v.Field("positionOffset", positionOffset);
            v.Field("searchRadius", searchRadius);
            v.Field("searchResolution", searchResolution);
        }
    };

    TrackedDolly() = default;
    TrackedDolly(const TrackedDolly&) = default;

    engine::Ref<SmoothPath> path;
    float pathPosition = 0.0f;
    PositionUnits positionUnits = PositionUnits::PathUnits;
    math::Vector3 pathOffset = math::Vector3::zero;
    AutoDolly autoDolly;

    // Places the camera on the path (does nothing without a path). Called by the virtual camera.
    void MutateCameraState(const engine::Transform* follow, CameraState& state);

    void Visit(engine::FieldVisitor& v) override;
};

} // namespace vcam
