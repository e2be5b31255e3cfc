#pragma once

// The one place the physics module pulls in Bullet, with the conversions between its types and
// ours. Included only by the module's own sources, never by a public header.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace physics::detail {

inline btVector3 ToBt(const math::Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const math::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline math::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline math::Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform MakeTransform(const math::Vector3& p, const math::Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Exact equality (==, so -0 equals 0 and a NaN never equals itself, which reads as "moved"): used
// to tell "unchanged since we last looked" from "moved", never for maths.
inline bool Same(const math::Vector3& a, const math::Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(const math::Quaternion& a, const math::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace physics::detail
