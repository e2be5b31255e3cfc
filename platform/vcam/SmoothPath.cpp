/*
 * Evaluates a spline through waypoints and converts positions along it between waypoint index,
 * distance and fraction. The evaluators work on native positions: StandardizePos brings one into
 * range, Locate splits it into a segment and a fraction, and a cubic gives the local point or
 * tangent, which the transform carries to world space. Distance conversions read a cached table of
 * cumulative local lengths, rebuilt on demand after a setter or Visit marks it stale. World scale
 * is applied when the table is read, so moving or scaling the transform needs no rebuild.
 */
#include "platform/vcam/SmoothPath.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace vcam {

using math::Vector3;
using math::Mathf::Clamp;

void SmoothPath::SetWaypoints(std::vector<Waypoint> waypoints) {
    waypoints_ = std::move(waypoints);
    tableValid_ = false;
}

void SmoothPath::SetLooped(bool looped) {
    looped_ = looped;
    tableValid_ = false;
}

void SmoothPath::SetResolution(int samplesPerSegment) {
    // Table lookups divide by the resolution, so it must not be zero.
    resolution_ = std::max(1, samplesPerSegment);
    tableValid_ = false;
}

// Four waypoints make three segments when open and four when looped, the extra one running from
// the last waypoint back to the first. Fewer than two make none.
int SmoothPath::SegmentCount() const {
    const int n = waypointCount();
    if (n < 2) return 0;
    return looped_ ? n : n - 1;
}

float SmoothPath::MaxPos() const { return static_cast<float>(SegmentCount()); }

float SmoothPath::StandardizePos(float nativePos) const {
    const float maxPos = MaxPos();
    // NaN is caught here because callers turn the result into a segment index.
    if (!(maxPos > 0.0f) || std::isnan(nativePos)) return 0.0f;
    if (looped_) {
        float wrapped = std::fmod(nativePos, maxPos);
        // fmod keeps the sign of its input: on a loop of four segments, -0.5 stays -0.5 and
        // becomes 3.5 here.
        if (wrapped < 0.0f) wrapped += maxPos;
        return wrapped;
    }
    return Clamp(nativePos, 0.0f, maxPos);
}

// Needs at least two waypoints, which the callers check. A loop takes its outer neighbours from
// the other end, so index -1 of four is waypoint 3. An open path has none there, so the end
// waypoint's neighbour is mirrored through it: ends at 0 and 3 give a point at -3.
void SmoothPath::SegmentPoints(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const int n = waypointCount();
    auto at = [&](int i) -> Vector3 {
        if (looped_) return waypoints_[static_cast<std::size_t>(((i % n) + n) % n)].position;
        if (i < 0) return waypoints_[0].position * 2.0f - waypoints_[1].position;
        if (i >= n)
            return waypoints_[static_cast<std::size_t>(n - 1)].position * 2.0f -
                   waypoints_[static_cast<std::size_t>(n - 2)].position;
        return waypoints_[static_cast<std::size_t>(i)].position;
    };
    p0 = at(segment - 1);
    p1 = at(segment);
    p2 = at(segment + 1);
    p3 = at(segment + 2);
}

float SmoothPath::Locate(float nativePos, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const float pos = StandardizePos(nativePos);
    int segment = static_cast<int>(std::floor(pos));
    // The end of an open path, such as 3.0 with three segments, belongs to the last segment at
    // fraction 1; without this the index would name a segment that doesn't exist.
    if (segment >= SegmentCount()) segment = SegmentCount() - 1;
    SegmentPoints(segment, p0, p1, p2, p3);
    return pos - static_cast<float>(segment);
}

Vector3 SmoothPath::EvaluateLocalPosition(float nativePos) const {
    const int n = waypointCount();
    if (n == 0) return Vector3::zero;
    if (n == 1) return waypoints_[0].position;
    Vector3 p0, p1, p2, p3;
    const float t = Locate(nativePos, p0, p1, p2, p3);
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so the curve meets its waypoints; p0 and p3
    // only shape the bend.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The derivative of the cubic in EvaluateLocalPosition, so the two must change together. Its
// length varies along the path and can be zero, for instance where waypoints coincide.
Vector3 SmoothPath::LocalTangent(float nativePos) const {
    if (waypointCount() < 2) return Vector3::forward;
    Vector3 p0, p1, p2, p3;
    const float t = Locate(nativePos, p0, p1, p2, p3);
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

Vector3 SmoothPath::EvaluatePosition(float nativePos) const {
    return transform()->TransformPoint(EvaluateLocalPosition(nativePos));
}

Vector3 SmoothPath::EvaluateTangent(float nativePos) const {
    return transform()->TransformDirection(LocalTangent(nativePos));
}

math::Quaternion SmoothPath::EvaluateOrientation(float nativePos) const {
    Vector3 forward = EvaluateTangent(nativePos);
    // A zero tangent gives no direction to look in, so the path's own forward stands in.
    if (forward.sqrMagnitude() < 1e-12f) forward = transform()->forward();
    math::Quaternion look = math::Quaternion::LookRotation(forward, Vector3::up);
    const int n = waypointCount();
    if (n >= 2) {
        const float pos = StandardizePos(nativePos);
        const int i = std::min(static_cast<int>(std::floor(pos)), SegmentCount() - 1);
        const float t = pos - static_cast<float>(i);
        const float r0 = waypoints_[static_cast<std::size_t>(i % n)].roll;
        const float r1 = waypoints_[static_cast<std::size_t>((i + 1) % n)].roll;
        // Roll is blended as a plain number: 350 to 10 degrees passes through 180, not through
        // 360.
        const float roll = r0 + (r1 - r0) * t;
        // Multiplying on the right turns about the already aimed forward axis, so the roll tilts
        // the view without changing where it points.
        if (roll != 0.0f) look = look * math::Quaternion::AngleAxis(roll, Vector3::forward);
    }
    return look;
}

// The absolute value keeps lengths positive under a mirrored transform.
float SmoothPath::ScaleFactor() const { return std::fabs(transform()->lossyScale().x); }

// Sums straight chords between samples, so lengths come out slightly short on bends. Three
// segments at resolution 20 give 61 entries, the last at native 3. On a loop the last sample wraps
// to the first waypoint and closes the length.
void SmoothPath::BuildDistanceTable() const {
    const int segments = SegmentCount();
    const int samples = segments * resolution_ + 1;
    // One entry remains even without segments, so back() is valid and the length is 0.
    distances_.assign(static_cast<std::size_t>(std::max(samples, 1)), 0.0f);
    Vector3 previous = EvaluateLocalPosition(0.0f);
    for (int k = 1; k < samples; ++k) {
        const Vector3 p = EvaluateLocalPosition(static_cast<float>(k) / static_cast<float>(resolution_));
        distances_[static_cast<std::size_t>(k)] =
            distances_[static_cast<std::size_t>(k - 1)] + Vector3::Distance(previous, p);
        previous = p;
    }
    tableValid_ = true;
}

float SmoothPath::PathLength() const {
    if (!tableValid_) BuildDistanceTable();
    return distances_.back() * ScaleFactor();
}

float SmoothPath::ToNativePathUnits(float pos, PositionUnits units) const {
    switch (units) {
    case PositionUnits::PathUnits:
        return StandardizePos(pos);
    case PositionUnits::Normalized: {
        const float length = PathLength();
        // PathLength includes the scale, and the Distance case divides it out again.
        return ToNativePathUnits(pos * length, PositionUnits::Distance);
    }
    case PositionUnits::Distance: {
        if (!tableValid_) BuildDistanceTable();
        const float scale = ScaleFactor();
        const float total = distances_.back();
        if (!(total > 0.0f) || !(scale > 0.0f)) return 0.0f;
        float d = pos / scale;
        if (looped_) {
            d = std::fmod(d, total);
            if (d < 0.0f) d += total;
        } else {
            d = Clamp(d, 0.0f, total);
        }
        // Finds the first entry not below d and interpolates from the one before it. With entries
        // 0, 0.5 and 1 and resolution 20, d = 0.75 gives lo = 1 and f = 0.5, so native 1.5 / 20 =
        // 0.075. At d = 0 both indices are 0.
        const auto it = std::lower_bound(distances_.begin(), distances_.end(), d);
        const auto hi = static_cast<int>(std::min<std::ptrdiff_t>(
            it - distances_.begin(), static_cast<std::ptrdiff_t>(distances_.size()) - 1));
        const int lo = std::max(hi - 1, 0);
        const float d0 = distances_[static_cast<std::size_t>(lo)];
        const float d1 = distances_[static_cast<std::size_t>(hi)];
        const float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f;
        return (static_cast<float>(lo) + f) / static_cast<float>(resolution_);
    }
    }
    return StandardizePos(pos);
}

// The reverse lookup: at resolution 20, native 1.52 is table position 30.4, four tenths of the way
// from entry 30 to entry 31. Fractions need no scale, since it would cancel out.
float SmoothPath::FromPathNativeUnits(float nativePos, PositionUnits units) const {
    if (units == PositionUnits::PathUnits) return StandardizePos(nativePos);
    if (!tableValid_) BuildDistanceTable();
    const float pos = StandardizePos(nativePos) * static_cast<float>(resolution_);
    const int lo = std::min(static_cast<int>(std::floor(pos)), static_cast<int>(distances_.size()) - 1);
    const int hi = std::min(lo + 1, static_cast<int>(distances_.size()) - 1);
    const float f = pos - static_cast<float>(lo);
    const float local =
        distances_[static_cast<std::size_t>(lo)] +
        (distances_[static_cast<std::size_t>(hi)] - distances_[static_cast<std::size_t>(lo)]) * f;
    if (units == PositionUnits::Distance) return local * ScaleFactor();
    const float total = distances_.back();
    return total > 0.0f ? local / total : 0.0f;
}

// Keeps the position in its own unit. On a loop of length 50, distance 53 becomes 3 and -3 becomes
// 47.
float SmoothPath::StandardizeUnit(float pos, PositionUnits units) const {
    if (units == PositionUnits::PathUnits) return StandardizePos(pos);
    if (units == PositionUnits::Distance) {
        const float length = PathLength();
        if (!(length > 0.0f)) return 0.0f;
        if (looped_) {
            float wrapped = std::fmod(pos, length);
            if (wrapped < 0.0f) wrapped += length;
            return wrapped;
        }
        return Clamp(pos, 0.0f, length);
    }
    if (looped_) {
        float wrapped = std::fmod(pos, 1.0f);
        if (wrapped < 0.0f) wrapped += 1.0f;
        return wrapped;
    }
    return Clamp(pos, 0.0f, 1.0f);
}

float SmoothPath::FindClosestPoint(const Vector3& worldPos, int startSegment, int searchRadius,
                                   int stepsPerSegment) const {
    const int segments = SegmentCount();
    if (segments == 0) return 0.0f;
    // Moving the target into local space once spares transforming each sample.
    const Vector3 local = transform()->InverseTransformPoint(worldPos);
    const int steps = std::max(stepsPerSegment, 1);
    float start = 0.0f;
    float end = static_cast<float>(segments);
    if (searchRadius >= 0) {
        const int s = std::clamp(startSegment, 0, segments - 1);
        // Start segment 3 with radius 2 covers native 1 to 6. On a loop the range may run below 0
        // or past the end, since evaluation wraps it.
        start = static_cast<float>(s - searchRadius);
        end = static_cast<float>(s + searchRadius + 1);
        if (!looped_) {
            start = std::max(start, 0.0f);
            end = std::min(end, static_cast<float>(segments));
        }
    }
    const float stride = 1.0f / static_cast<float>(steps);
    float best = start;
    float bestDistance = math::Mathf::Infinity;
    // The slack keeps the end sample when repeated additions of stride round slightly above it.
    for (float p = start; p <= end + 1e-4f; p += stride) {
        const float d = (EvaluateLocalPosition(p) - local).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // Refine between the coarse neighbours by halving.
    float lo = best - stride;
    float hi = best + stride;
    if (!looped_) {
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, static_cast<float>(segments));
    }
    // Each round drops the outer third beyond the farther probe. Sixteen rounds shrink the window
    // to about 0.0015 of its width: at 5 steps, from 0.4 to roughly 0.0006 of a segment. This
    // expects a single nearest point between the coarse neighbours.
    for (int i = 0; i < 16; ++i) {
        const float a = lo + (hi - lo) / 3.0f;
        const float b = hi - (hi - lo) / 3.0f;
        if ((EvaluateLocalPosition(a) - local).sqrMagnitude() <
            (EvaluateLocalPosition(b) - local).sqrMagnitude())
            hi = b;
        else
            lo = a;
    }
    return StandardizePos(0.5f * (lo + hi));
}

void SmoothPath::Visit(engine::FieldVisitor& v) {
    v.Field("waypoints", waypoints_);
    v.Field("looped", looped_);
    v.Field("resolution", resolution_);
    // The visitor may have changed the fields above without going through the setters.
    tableValid_ = false;
}

} // namespace vcam
