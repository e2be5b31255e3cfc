#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/PositionUnits.h"

#include <vector>

namespace vcam {

// A smooth curve through waypoints given in the path's own (local) space: a Catmull-Rom spline
// that passes through every waypoint, optionally closed into a loop. It moves with its transform,
// so a path carried by the car rides along with it.
//
// Positions along the path come in three units (PositionUnits). Distances are measured on the
// spline in local units times the transform's X scale; the table that converts between them is
// built on first use after the waypoints change, so evaluating allocates nothing.
class SmoothPath final : public engine::Component {
public:
    struct Waypoint {
        math::Vector3 position = math::Vector3::zero; // local space
        float roll = 0.0f;                            // degrees about the path's direction
        void Visit(engine::FieldVisitor& v) {
            v.Field("position", position);
            v.Field("roll", roll);
        }
    };

    SmoothPath() = default;
    SmoothPath(const SmoothPath&) = default;

    const std::vector<Waypoint>& waypoints() const { return waypoints_; }
    int waypointCount() const { return static_cast<int>(waypoints_.size()); }
    void SetWaypoints(std::vector<Waypoint> waypoints);
    bool looped() const { return looped_; }
    void SetLooped(bool looped);
    // Samples per segment of the distance table (at least 1); more is more exact.
    int resolution() const { return resolution_; }
    void SetResolution(int samplesPerSegment);

    // Native (waypoint index) range: 0 to count − 1, or to count when looped; 0 for an empty path.
    float MinPos() const { return 0.0f; }
    float MaxPos() const;
    // Length of the whole path in world units.
    float PathLength() const;

    // Wraps a looped path's position into range, clamps an open one's.
    float StandardizePos(float nativePos) const;
    float StandardizeUnit(float pos, PositionUnits units) const;
    float ToNativePathUnits(float pos, PositionUnits units) const;
    float FromPathNativeUnits(float nativePos, PositionUnits units) const;

    math::Vector3 EvaluateLocalPosition(float nativePos) const;
    // World space.
    math::Vector3 EvaluatePosition(float nativePos) const;
    math::Vector3 EvaluateTangent(float nativePos) const;
    // Looking along the path, world up tilted by the waypoints' roll.
    math::Quaternion EvaluateOrientation(float nativePos) const;
    math::Vector3 EvaluatePositionAtUnit(float pos, PositionUnits units) const {
        return EvaluatePosition(ToNativePathUnits(pos, units));
    }
    math::Quaternion EvaluateOrientationAtUnit(float pos, PositionUnits units) const {
        return EvaluateOrientation(ToNativePathUnits(pos, units));
    }

    // The native position on the path nearest to `worldPos`, searching `searchRadius` segments on
    // each side of `startSegment` (all of them when negative), `stepsPerSegment` coarse samples
    // per segment, then refined.
    float FindClosestPoint(const math::Vector3& worldPos, int startSegment, int searchRadius,
                           int stepsPerSegment) const;

    void Visit(engine::FieldVisitor& v) override;

private:
    math::Vector3 LocalTangent(float nativePos) const;
    void SegmentPoints(int segment, math::Vector3& p0, math::Vector3& p1, math::Vector3& p2,
                       math::Vector3& p3) const;
    // The control points of the segment holding `nativePos`, and the position within it (0..1).
    float Locate(float nativePos, math::Vector3& p0, math::Vector3& p1, math::Vector3& p2,
                 math::Vector3& p3) const;
    int SegmentCount() const;
    void BuildDistanceTable() const;
    float ScaleFactor() const;

    std::vector<Waypoint> waypoints_;
    bool looped_ = false;
    int resolution_ = 20;
    // Cumulative local distance at native position k / resolution_.
    mutable std::vector<float> distances_;
    mutable bool tableValid_ = false;
};

} // namespace vcam
