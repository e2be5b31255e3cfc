// Ray and overlap queries.
//
// Rays do not go through btCollisionWorld::rayTest: Debian's Bullet is built without thread
// support, and that path shares one traversal stack between all callers, so rays cast from several
// threads at once get each other's nodes and return wrong hits. Instead each ray walks the
// broadphase trees itself with btDbvt::rayTestInternal and a stack owned by the calling thread, and
// tests each leaf with btCollisionWorld::rayTestSingle (which keeps all its state on the stack).
// Nothing here writes to the world, so any number of rays may run at once between steps.

#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/World.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace physics::detail {
namespace {

const Owner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const Owner*>(object->getUserPointer()) : nullptr;
}

bool InMask(std::uint32_t mask, const Collider* c) { return (mask >> World::StateOf(*c).layer) & 1u; }

// The collider a ray result belongs to; `triangle` receives the triangle of a static mesh.
Collider* HitCollider(const btCollisionWorld::LocalRayResult& r, int& triangle) {
    triangle = -1;
    const Owner* o = OwnerOf(r.m_collisionObject);
    if (!o) return nullptr;
    if (o->collider) {
        if (r.m_localShapeInfo && World::StateOf(*o->collider).meshInterface)
            triangle = r.m_localShapeInfo->m_triangleIndex;
        return o->collider;
    }
    if (!o->body) return nullptr;
    // For a compound, Bullet reports the child's index as the "triangle".
    const auto& children = World::StateOf(*o->body).compoundChildren;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (child >= 0 && child < static_cast<int>(children.size()))
        return children[static_cast<std::size_t>(child)];
    return children.size() == 1 ? children.front() : nullptr;
}

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btScalar len = n.length();
    return len > 0 ? n / len : n;
}

struct Closest final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int tri = -1;
        Collider* c = HitCollider(r, tri);
        if (!c || !InMask(mask, c) || !(r.m_hitFraction < m_closestHitFraction)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        triangle = tri;
        normal = WorldNormal(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// The nearest hit on each collider, kept in the caller's buffer.
struct All final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    std::span<RaycastHit> out;
    std::size_t count = 0;
    btVector3 from, direction;
    float length = 0.0f;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int tri = -1;
        Collider* c = HitCollider(r, tri);
        if (!c || !InMask(mask, c) || out.empty()) return m_closestHitFraction;
        const float distance = r.m_hitFraction * length;
        RaycastHit* slot = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (out[i].collider == c) {
                if (distance < out[i].distance)
                    slot = &out[i];
                else
                    return m_closestHitFraction;
                break;
            }
        }
        if (!slot) {
            if (count < out.size()) {
                slot = &out[count++];
            } else {
                // Full: replace the farthest hit if this one is nearer.
                RaycastHit* far = &out[0];
                for (std::size_t i = 1; i < count; ++i)
                    if (out[i].distance > far->distance) far = &out[i];
                if (distance >= far->distance) return m_closestHitFraction;
                slot = far;
            }
        }
        slot->collider = c;
        slot->rigidbody = World::StateOf(*c).body;
        slot->distance = distance;
        slot->point = FromBt(from + direction * distance);
        slot->normal = FromBt(WorldNormal(r, normalInWorldSpace));
        slot->triangleIndex = tri;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction; // stays 1: every hit along the ray is wanted
    }
};

// Where the segment from -> to (world space) enters the box, as a fraction of the segment, with the
// entered face's normal in world space. A segment starting inside the box does not hit it.
bool RayEntersBox(const btTransform& boxToWorld, const btVector3& halfExtents, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btTransform worldToBox = boxToWorld.inverse();
    const btVector3 o = worldToBox * from;
    const btVector3 d = worldToBox * to - o;
    btScalar enter = 0.0f;
    btScalar exit = 1.0f;
    int axis = -1;
    btScalar side = 0.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = halfExtents[i];
        if (o[i] < -h || o[i] > h) inside = false;
        if (d[i] == 0.0f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        btScalar t0 = (-h - o[i]) / d[i];
        btScalar t1 = (h - o[i]) / d[i];
        btScalar s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 >= enter && (axis < 0 || t0 > enter)) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (inside || axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = boxToWorld.getBasis() * local;
    return true;
}

// Where the segment from -> to (world space) enters the sphere, as for RayEntersBox. The entry
// distance is found from the ray's closest approach to the centre, which keeps it exact to float
// precision also for long rays that pass far from their origin.
bool RayEntersSphere(const btVector3& center, btScalar radius, const btVector3& from, const btVector3& to,
                     btScalar& fraction, btVector3& normal) {
    const btVector3 segment = to - from;
    const btScalar length = segment.length();
    if (!(length > 0.0f)) return false;
    const btVector3 dir = segment / length;
    const btVector3 toOrigin = from - center;
    const btScalar r2 = radius * radius;
    if (toOrigin.length2() <= r2) return false;
    const btScalar closest = -toOrigin.dot(dir);
    if (closest < 0.0f) return false;
    const btScalar miss2 = (toOrigin + dir * closest).length2();
    if (miss2 > r2) return false;
    const btScalar t = closest - std::sqrt(r2 - miss2);
    if (t < 0.0f || t > length) return false;
    fraction = t / length;
    normal = (from + dir * t - center) / radius;
    normal.normalize();
    return true;
}

// Where the segment enters a capsule: the segment from -halfHeight to +halfHeight along the local
// axis `upAxis` of `pose`, grown by `radius`. The first entry into the round ends or into the side
// of the cylinder between them is the entry into the capsule (its flat ends lie inside the round
// ones). A segment starting inside does not hit it.
bool RayEntersCapsule(const btTransform& pose, int upAxis, btScalar halfHeight, btScalar radius,
                      const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from;
    const btVector3 segment = toLocal * to - o;
    const btScalar length = segment.length();
    if (!(length > 0.0f)) return false;
    const btVector3 dir = segment / length;
    const btScalar r2 = radius * radius;
    btVector3 axis(0, 0, 0);
    axis[upAxis] = 1.0f;
    const btScalar along = btClamped(o[upAxis], -halfHeight, halfHeight);
    if ((o - axis * along).length2() <= r2) return false;

    btScalar best = length;
    bool found = false;
    btVector3 bestNormal;
    // The side: the infinite cylinder around the axis, met between the two ends.
    const btVector3 oFlat = o - axis * o[upAxis];
    const btVector3 dFlat = dir - axis * dir[upAxis];
    const btScalar a = dFlat.length2();
    if (a > 1e-12f) {
        const btScalar closest = -oFlat.dot(dFlat) / a;
        const btScalar miss2 = (oFlat + dFlat * closest).length2();
        if (miss2 <= r2) {
            const btScalar t = closest - std::sqrt((r2 - miss2) / a);
            const btScalar height = o[upAxis] + dir[upAxis] * t;
            if (t >= 0.0f && t <= best && height >= -halfHeight && height <= halfHeight) {
                best = t;
                found = true;
                bestNormal = oFlat + dFlat * t;
            }
        }
    }
    // The round ends.
    for (const btScalar end : {-halfHeight, halfHeight}) {
        btScalar f = 0.0f;
        btVector3 n;
        const btVector3 c = axis * end;
        if (RayEntersSphere(c, radius, o, o + dir * best, f, n) && (!found || f * best < best)) {
            best *= f;
            found = true;
            bestNormal = n;
        }
    }
    if (!found) return false;
    fraction = best / length;
    normal = pose.getBasis() * bestNormal.normalized();
    return true;
}

// Passes each broadphase leaf the ray's box touches on to the exact test.
struct RayLeaves final : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    btTransform from, to;
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    btCollisionWorld::RayResultCallback* result = nullptr;

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Owner* o = OwnerOf(object);
        if (!o || (o->layers & mask) == 0 || (o->trigger && !hitTriggers)) return;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            if (!Exact(object, nullptr, pose, *shape))
                btCollisionWorld::rayTestSingle(from, to, object, shape, pose, *result);
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            // Compound hits name their child by index, as Bullet's own compound test does.
            btCollisionWorld::LocalShapeInfo child{-1, i};
            const btTransform childPose = pose * compound->getChildTransform(i);
            const btCollisionShape& childShape = *compound->getChildShape(i);
            if (Exact(object, &child, childPose, childShape)) continue;
            ChildResult forward(*result, child);
            btCollisionWorld::rayTestSingle(from, to, object, &childShape, childPose, forward);
        }
    }

    // Bullet tests a ray against a convex shape with an iterative cast that stops within a
    // tolerance: against a box it misses rays that start within the collision margin (4 cm) of a
    // face and puts hits up to a margin off the surface, with tilted normals; against spheres and
    // capsules it puts hits millimetres off the surface with normals tilted by several degrees,
    // and misses rays that start within a few millimetres of it. Boxes (the road, car bodies),
    // spheres and capsules are therefore tested exactly here, alone or as children of a compound;
    // hulls and triangle meshes go to Bullet (its triangle test is exact). Returns whether the
    // shape was handled.
    bool Exact(btCollisionObject* object, btCollisionWorld::LocalShapeInfo* child, const btTransform& pose,
               const btCollisionShape& shape) {
        btScalar fraction = 0.0f;
        btVector3 normal;
        bool hit = false;
        switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayEntersBox(pose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                               from.getOrigin(), to.getOrigin(), fraction, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RayEntersSphere(pose.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(),
                                  from.getOrigin(), to.getOrigin(), fraction, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = RayEntersCapsule(pose, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(),
                                   from.getOrigin(), to.getOrigin(), fraction, normal);
            break;
        }
        default:
            return false;
        }
        if (hit && fraction < result->m_closestHitFraction) {
            btCollisionWorld::LocalRayResult found(object, child, normal, fraction);
            result->addSingleResult(found, true);
        }
        return true;
    }

    // Hands Bullet's hits on one child of a compound to the real callback, naming the child.
    struct ChildResult final : btCollisionWorld::RayResultCallback {
        btCollisionWorld::RayResultCallback& target;
        btCollisionWorld::LocalShapeInfo& child;

        ChildResult(btCollisionWorld::RayResultCallback& t, btCollisionWorld::LocalShapeInfo& c)
            : target(t), child(c) {
            m_closestHitFraction = t.m_closestHitFraction;
            m_flags = t.m_flags;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            r.m_localShapeInfo = &child;
            const btScalar kept = target.addSingleResult(r, normalInWorldSpace);
            m_closestHitFraction = target.m_closestHitFraction;
            return kept;
        }
    };
};

} // namespace

bool World::WorldBounds(btVector3& lo, btVector3& hi) const {
    bool any = false;
    for (const btDbvt& set : broadphase_.m_sets) {
        if (!set.m_root) continue;
        const btVector3 a = set.m_root->volume.Mins();
        const btVector3 b = set.m_root->volume.Maxs();
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo.setMin(a);
            hi.setMax(b);
        }
    }
    return any;
}

namespace {

// Clips the ray to the world's box, so an unlimited ray becomes a finite segment just long
// enough to leave every object behind (keeping the hit fraction precise). False when the ray
// misses the box.
bool ClipToWorld(const btVector3& from, const btVector3& dir, float maxDistance, const btVector3& lo,
                 const btVector3& hi, float& length) {
    if (!(maxDistance > 0.0f)) return false;
    float tNear = 0.0f;
    float tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = from[i];
        const float d = dir[i];
        const float a = lo[i] - 1.0f;
        const float b = hi[i] + 1.0f;
        if (d == 0.0f) {
            if (o < a || o > b) return false;
            continue;
        }
        float t0 = (a - o) / d;
        float t1 = (b - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    length = tFar;
    return length > 0.0f;
}

template <class Callback>
void CastThroughTrees(const btDbvtBroadphase& broadphase, const World::Ray& ray, float length, Callback& cb,
                      bool hitTriggers, NodeStack& stack) {
    const btVector3 to = ray.from + ray.direction * length;
    RayLeaves leaves;
    leaves.from = btTransform(btQuaternion::getIdentity(), ray.from);
    leaves.to = btTransform(btQuaternion::getIdentity(), to);
    leaves.mask = ray.layerMask;
    leaves.hitTriggers = hitTriggers;
    leaves.result = &cb;
    // Hits on one-sided triangle meshes count from the front only, as for the other shapes.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = ray.direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / ray.direction[i];
        signs[i] = inverse[i] < 0.0f;
    }
    const btVector3 zero(0, 0, 0);
    for (const btDbvt& set : broadphase.m_sets)
        set.rayTestInternal(set.m_root, ray.from, to, inverse, signs, length, zero, zero, stack, leaves);
}

} // namespace

void World::Raycast(const Ray& ray, RaycastHit& hit, NodeStack& stack) const {
    hit = RaycastHit{};
    if (ray.direction.isZero()) return;
    btVector3 lo, hi;
    float length = 0.0f;
    if (!WorldBounds(lo, hi) || !ClipToWorld(ray.from, ray.direction, ray.maxDistance, lo, hi, length))
        return;
    Closest cb;
    cb.mask = ray.layerMask;
    CastThroughTrees(broadphase_, ray, length, cb, ray.hitTriggers, stack);
    if (!cb.collider) return;
    hit.collider = cb.collider;
    hit.rigidbody = StateOf(*cb.collider).body;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(ray.from + ray.direction * hit.distance);
    hit.normal = FromBt(cb.normal);
    hit.triangleIndex = cb.triangle;
}

int World::RaycastAll(const Ray& ray, std::span<RaycastHit> results, NodeStack& stack) const {
    if (ray.direction.isZero() || results.empty()) return 0;
    btVector3 lo, hi;
    float length = 0.0f;
    if (!WorldBounds(lo, hi) || !ClipToWorld(ray.from, ray.direction, ray.maxDistance, lo, hi, length))
        return 0;
    All cb;
    cb.mask = ray.layerMask;
    cb.out = results;
    cb.from = ray.from;
    cb.direction = ray.direction;
    cb.length = length;
    CastThroughTrees(broadphase_, ray, length, cb, ray.hitTriggers, stack);
    std::sort(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(cb.count),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(cb.count);
}

namespace {

struct OverlapResults final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    std::span<Collider*> out;
    std::size_t count = 0;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Touching counts; points kept slightly apart by the algorithms' margins do not.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c) {
            const Owner* o = OwnerOf(other->getCollisionObject());
            c = o ? o->collider : nullptr;
        }
        if (!c || !InMask(mask, c) || (c->isTrigger() && !hitTriggers)) return 0;
        for (std::size_t i = 0; i < count; ++i)
            if (out[i] == c) return 0;
        if (count < out.size()) out[count++] = c;
        return 0;
    }
};

struct OverlapLeaves final : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    btCollisionWorld* world = nullptr;
    btCollisionObject* query = nullptr;
    OverlapResults* results = nullptr;

    void Process(const btDbvtNode* leaf) override {
        if (results->count >= results->out.size()) return;
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Owner* o = OwnerOf(object);
        if (!o || (o->layers & results->mask) == 0 || (o->trigger && !results->hitTriggers)) return;
        world->contactPairTest(query, object, *results);
    }
};

} // namespace

int World::OverlapBox(const btVector3& center, const btVector3& halfExtents, const btQuaternion& rotation,
                      std::span<Collider*> results, std::uint32_t layerMask, bool hitTriggers) {
    if (results.empty()) return 0;
    btVector3 half(std::fabs(halfExtents.x()), std::fabs(halfExtents.y()), std::fabs(halfExtents.z()));
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape box(half);
    box.setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(
        btTransform(rotation.length2() > 0 ? rotation.normalized() : btQuaternion::getIdentity(), center));
    btVector3 lo, hi;
    box.getAabb(query.getWorldTransform(), lo, hi);

    OverlapResults found;
    found.query = &query;
    found.mask = layerMask;
    found.hitTriggers = hitTriggers;
    found.out = results;
    OverlapLeaves leaves;
    leaves.world = &dynamics_;
    leaves.query = &query;
    leaves.results = &found;
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    for (btDbvt& set : broadphase_.m_sets)
        set.collideTVNoStackAlloc(set.m_root, volume, overlapStack_, leaves);
    return static_cast<int>(found.count);
}

} // namespace physics::detail
