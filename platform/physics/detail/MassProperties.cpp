// A body's mass properties: its compound of child colliders, the centre of mass and the inertia
// tensor from their volumes (or the values set on the Rigidbody), and the Bullet body rebuilt
// around them.

#include "platform/physics/detail/World.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace physics::detail {

using math::Quaternion;
using math::Vector3;

namespace {

// Inertia of a solid shape about its own origin, in its own frame (Bullet's per-shape formulas).
btVector3 ShapeInertia(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

} // namespace

void World::RebuildBody(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    RemoveFromWorld(rb);
    const btTransform objectPose = s.body->getWorldTransform() * s.comFrame.inverse();

    while (s.compound->getNumChildShapes() > 0)
        s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    s.compoundChildren.clear();

    // The mass is spread over the solid colliders by volume: centre of mass, then the inertia
    // tensor about it (each shape's own inertia turned into the body frame, plus the parallel-axis
    // term), diagonalised into principal moments and axes.
    float totalVolume = 0.0f;
    for (Collider* c : s.children) {
        const ColliderState& cs = StateOf(*c);
        if (cs.shape) {
            s.compoundChildren.push_back(c);
            totalVolume += cs.volume;
        }
    }
    const float mass = rb.mass();
    const bool hasVolume = totalVolume > 0.0f;
    btVector3 com(0, 0, 0);
    if (s.userCom) {
        com = ToBt(s.com);
    } else if (hasVolume) {
        for (Collider* c : s.compoundChildren) {
            const ColliderState& cs = StateOf(*c);
            com += (cs.volume / totalVolume) * (cs.rel * cs.centroid);
        }
        s.com = FromBt(com);
    } else {
        s.com = Vector3::zero;
    }

    btVector3 moments(mass, mass, mass);
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    if (hasVolume) {
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (Collider* c : s.compoundChildren) {
            const ColliderState& cs = StateOf(*c);
            const float m = mass * cs.volume / totalVolume;
            const btVector3 local = ShapeInertia(*cs.shape, m);
            const btMatrix3x3& r = cs.rel.getBasis();
            btMatrix3x3 own = r.scaled(local) * r.transpose();
            const btVector3 d = cs.rel * cs.centroid - com;
            const float d2 = d.length2();
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    own[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
            }
            tensor += own;
        }
        btMatrix3x3 rot;
        tensor.diagonalize(rot, 1e-9f, 32);
        moments = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        axes = rot;
    }
    if (!s.userInertia) {
        // A very thin shape would have a zero moment and spin without limit.
        const float floor = 1e-6f * mass;
        moments.setMax(btVector3(floor, floor, floor));
        s.inertia = FromBt(moments);
    }
    if (!s.userInertiaRotation) {
        btQuaternion q;
        axes.getRotation(q);
        s.inertiaRotation = FromBt(q.normalized());
    }

    s.comFrame = btTransform(ToBt(s.inertiaRotation).normalized(), ToBt(s.com));
    const btTransform toCom = s.comFrame.inverse();
    for (Collider* c : s.compoundChildren)
        s.compound->addChildShape(toCom * StateOf(*c).rel, StateOf(*c).shape.get());
    s.compound->recalculateLocalAabb();

    btRigidBody& body = *s.body;
    const bool kinematic = rb.isKinematic();
    const RigidbodyConstraints k = rb.constraints();
    auto keep = [k](RigidbodyConstraints flag) { return HasAny(k, flag) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                   keep(RigidbodyConstraints::FreezePositionY),
                                   keep(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                    keep(RigidbodyConstraints::FreezeRotationY),
                                    keep(RigidbodyConstraints::FreezeRotationZ)));
    // After the factors: setMassProps folds the linear factor into the inverse mass.
    body.setMassProps(kinematic ? 0.0f : mass, kinematic ? btVector3(0, 0, 0) : ToBt(s.inertia));
    // A zero mass marks the object static in Bullet; a kinematic body is not static (it moves,
    // and Bullet must derive its velocity each step).
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
    }

    const btTransform t = objectPose * s.comFrame;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.updateInertiaTensor();
    RecomputeOwner(rb);
    s.compoundDirty = false;
    if (s.registered) AddToWorld(rb);
    UpdateFollowers(rb);
}

} // namespace physics::detail
