#include "platform/physics/detail/World.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace physics::detail {

using math::Quaternion;
using math::Vector3;

namespace {

std::unique_ptr<World>& Slot() {
    static std::unique_ptr<World> world;
    return world;
}

const Owner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const Owner*>(object->getUserPointer()) : nullptr;
}

// Pairs that may touch at all: never two parts of one body; a collision needs a dynamic body; a
// trigger message needs a body of any kind; and the collision matrix must allow some pair of their
// layers.
bool MayTouch(const Owner& a, const Owner& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.dynamic && !b.dynamic) {
        if (!(a.trigger || b.trigger) || !(a.body || b.body)) return false;
    }
    return (a.collidesWith & b.layers) != 0 && (b.collidesWith & a.layers) != 0;
}

struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Owner* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Owner* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && MayTouch(*a, *b);
    }
};

// A compound passes the broadphase when any of its colliders may touch the other side; this
// narrows it to the collider pairs the matrix allows.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    const auto& matrix = World::settings().matrix;
    return (matrix[static_cast<std::size_t>(World::StateOf(*c0).layer)] >> World::StateOf(*c1).layer) & 1u;
}

const Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    if (const auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    const Owner* o = OwnerOf(w->getCollisionObject());
    return o ? o->collider : nullptr;
}

// Materials per collider rather than per Bullet object, so each collider of a compound keeps its
// own: average friction, average bounciness.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* c0 = ColliderOfWrapper(w0);
    const Collider* c1 = ColliderOfWrapper(w1);
    if (c0 && c1) {
        cp.m_combinedFriction = 0.5f * (c0->material().dynamicFriction + c1->material().dynamicFriction);
        cp.m_combinedRestitution = 0.5f * (c0->material().bounciness + c1->material().bounciness);
    }
    return true;
}

// The shape's frame relative to the body's frame, from the local values of the Transforms between
// them (not from world poses), so it does not drift as the body moves.
btTransform RelativePose(const Collider& c, const Vector3& center, const Rigidbody& rb) {
    const engine::Transform* bodyTransform = rb.transform();
    Vector3 p = center;
    Quaternion q = Quaternion::identity;
    for (const engine::Transform* t = c.transform(); t && t != bodyTransform; t = t->parent()) {
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        q = t->localRotation() * q;
    }
    p = Vector3::Scale(bodyTransform->lossyScale(), p);
    return MakeTransform(p, q);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

// Static objects added or removed before the broadphase trees are rebuilt.
constexpr int kRebalanceAfter = 8;

} // namespace

ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;

BodyState::BodyState(Rigidbody& self) {
    linear.fill(btVector3(0, 0, 0));
    angular.fill(btVector3(0, 0, 0));
    compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    // Below these speeds for a couple of seconds a body may fall asleep (Bullet's defaults of
    // 0.8 m/s and 1 rad/s would put a slowly rolling car to sleep).
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    body = std::make_unique<btRigidBody>(info);
    // Gravity and damping are integrated by the world itself; no gyroscopic term (the engines the
    // game was tuned on leave it out).
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    owner.body = &self;
    owner.dynamic = true;
    body->setUserPointer(&owner);
}

BodyState::~BodyState() = default;

// ---------------------------------------------------------------------------------------------
// Lifetime, hooks and settings

World* World::Instance() { return Slot().get(); }

World& World::Ensure() {
    auto& slot = Slot();
    if (!slot) {
        InstallHooks();
        slot = std::make_unique<World>();
    }
    return *slot;
}

Settings& World::settings() {
    static Settings s;
    return s;
}

void World::InstallHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    using engine::PlayerLoop;
    PlayerLoop::AddHook(PlayerLoop::Phase::PhysicsStep, [] {
        if (World* w = Instance()) w->Step(engine::Time::fixedDeltaTime());
    });
    PlayerLoop::AddHook(PlayerLoop::Phase::PhysicsCallbacks, [] {
        if (World* w = Instance()) {
            w->DeliverMessages();
            w->SyncIfNeeded();
            w->WriteRenderedPoses();
        }
    });
    // Frames without a fixed step still move interpolated bodies; first among the Update hooks so
    // the late pass and the cameras see the new pose.
    PlayerLoop::AddHook(
        PlayerLoop::Phase::Update,
        [] {
            World* w = Instance();
            if (w && w->lastStepFrame() != engine::Time::frameCount()) {
                w->SyncIfNeeded();
                w->WriteRenderedPoses();
            }
        },
        INT_MIN);
    engine::Runtime::AddResetListener([] {
        Slot().reset();
        settings() = Settings{};
        ResetLayerNames();
    });
}

World::World()
    : dispatcher_(&configuration_), dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    filter_ = std::make_unique<LayerFilter>();
    dynamics_.getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_.setGravity(btVector3(0, 0, 0));
    // Static and sleeping objects keep their boxes until we move them ourselves.
    dynamics_.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gContactAddedCallback = &CombineMaterials;
    seenChanges_ = engine::Transform::ChangeCount();
}

World::~World() {
    // Components outlive the world only when the runtime is reset with objects still alive: take
    // their Bullet objects out and leave them unregistered.
    for (Collider* c : colliders_) {
        ColliderState& s = StateOf(*c);
        RemoveStandalone(*c);
        s.registered = s.attached = false;
        s.body = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& s = StateOf(*rb);
        RemoveFromWorld(*rb);
        s.registered = false;
        s.children.clear();
        s.triggers.clear();
        while (s.compound->getNumChildShapes() > 0)
            s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
        s.compoundChildren.clear();
        s.compoundDirty = true;
    }
    gCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback = nullptr;
}

ColliderState& World::StateOf(const Collider& c) { return *c.state_; }
BodyState& World::StateOf(const Rigidbody& rb) { return *rb.state_; }

// ---------------------------------------------------------------------------------------------
// Registry

void World::AddCollider(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.registered) return;
    s.registered = true;
    s.attached = false;
    s.poseValid = false;
    s.chainValid = false;
    s.shapeDirty = true;
    colliders_.push_back(&c);
    dirty_ = true;
}

void World::RemoveCollider(Collider& c) {
    ColliderState& s = StateOf(c);
    if (!s.registered) return;
    Detach(c);
    PurgePairs(&c);
    std::erase(colliders_, &c);
    s.registered = false;
    s.body = nullptr;
    dirty_ = true;
}

void World::AddBody(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    if (s.registered) return;
    s.registered = true;
    s.compoundDirty = true;
    bodies_.push_back(&rb);
    const engine::Transform* t = rb.transform();
    PlaceBody(rb, t->position(), t->rotation());
    AddToWorld(rb);
    dirty_ = true;
}

void World::RemoveBody(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    if (!s.registered) return;
    RemoveFromWorld(rb);
    // Its colliders look for a new owner at the next sync (static, or a body further up).
    while (!s.children.empty())
        Detach(*s.children.back());
    while (!s.triggers.empty())
        Detach(*s.triggers.back());
    while (s.compound->getNumChildShapes() > 0)
        s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    s.compoundChildren.clear();
    s.compoundDirty = true;
    std::erase(bodies_, &rb);
    s.registered = false;
    dirty_ = true;
}

void World::AddToWorld(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    if (s.inWorld) return;
    dynamics_.addRigidBody(s.body.get(), 1, -1);
    s.inWorld = true;
}

void World::RemoveFromWorld(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    if (!s.inWorld) return;
    dynamics_.removeRigidBody(s.body.get());
    s.inWorld = false;
}

void World::AddStandalone(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.inWorld || !s.shape) return;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&s.owner);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // A trigger riding on a body is always awake (it moves with the body); static objects sleep,
    // so pairs of two sleeping objects are skipped.
    o.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.owner = Owner{};
    s.owner.body = s.body;
    s.owner.collider = &c;
    s.owner.layers = 1u << s.layer;
    s.owner.collidesWith = settings().matrix[static_cast<std::size_t>(s.layer)];
    s.owner.trigger = s.trigger;
    s.owner.dynamic = false;
    o.setWorldTransform(s.world);
    o.setInterpolationWorldTransform(s.world);
    dynamics_.addCollisionObject(&o, 1, -1);
    s.inWorld = true;
    if (!s.body) ++staticChanges_;
}

void World::RemoveStandalone(Collider& c) {
    ColliderState& s = StateOf(c);
    if (!s.inWorld) return;
    dynamics_.removeCollisionObject(s.object.get());
    s.inWorld = false;
    if (!s.body) ++staticChanges_;
}

void World::Attach(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.body && !s.trigger) {
        BodyState& b = StateOf(*s.body);
        b.children.push_back(&c);
        b.compoundDirty = true;
    } else if (s.body) {
        StateOf(*s.body).triggers.push_back(&c);
    }
    s.attached = true;
    s.poseValid = false;
    s.chainValid = false;
}

void World::Detach(Collider& c) {
    ColliderState& s = StateOf(c);
    if (!s.attached) return;
    if (s.body && !s.trigger) {
        BodyState& b = StateOf(*s.body);
        std::erase(b.children, &c);
        b.compoundDirty = true;
        // The compound still points at this collider's shape: out of the world until rebuilt.
        RemoveFromWorld(*s.body);
    } else {
        if (s.body) std::erase(StateOf(*s.body).triggers, &c);
        RemoveStandalone(c);
    }
    s.attached = false;
    s.poseValid = false;
}

void World::PurgePairs(const Collider* c) {
    std::erase_if(previous_, [c](const Touch& t) { return t.key.a == c || t.key.b == c; });
}

// ---------------------------------------------------------------------------------------------
// Synchronisation with the scene

void World::SyncIfNeeded() {
    if (dirty_ || engine::Transform::ChangeCount() != seenChanges_) Sync();
}

// The nearest registered body on the object or above it. Compares objects against the (few)
// registered bodies rather than casting every component on the way up.
Rigidbody* World::FindBody(const engine::GameObject* go) const {
    for (const engine::GameObject* node = go; node; node = node->parent()) {
        for (Rigidbody* rb : bodies_)
            if (rb->gameObject() == node) return rb;
    }
    return nullptr;
}

bool World::Unchanged(const Collider& c) const {
    const ColliderState& s = StateOf(c);
    const engine::Transform* bodyTransform = s.body ? s.body->transform() : nullptr;
    bool withinBody = true;
    std::size_t i = 0;
    for (const engine::Transform* t = c.transform(); t; t = t->parent(), ++i) {
        if (i >= s.chain.size()) return false;
        const ColliderState::Link& link = s.chain[i];
        if (link.transform != t || !Same(link.scale, t->localScale())) return false;
        if (t == bodyTransform) withinBody = false;
        if (withinBody &&
            (!Same(link.position, t->localPosition()) || !Same(link.rotation, t->localRotation())))
            return false;
    }
    return i == s.chain.size();
}

void World::CaptureChain(Collider& c) {
    ColliderState& s = StateOf(c);
    s.chain.clear();
    for (const engine::Transform* t = c.transform(); t; t = t->parent())
        s.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    s.chainValid = true;
}

void World::ResolveCollider(Collider& c, bool posesMayHaveChanged) {
    ColliderState& s = StateOf(c);
    engine::GameObject* go = c.gameObject();
    // Nothing about this collider changed since the last look: the common case, kept cheap because
    // it runs for every collider whenever anything in the scene moved.
    if (!dirty_ && s.chainValid && s.attached && !s.shapeDirty && go->layer() == s.layer &&
        c.isTrigger() == s.trigger && (!posesMayHaveChanged || Unchanged(c))) {
        if (!(s.body && !s.trigger) && !s.inWorld && s.shape) AddStandalone(c);
        return;
    }
    Rigidbody* rb = FindBody(go);
    const bool trigger = c.isTrigger();
    const int layer = go->layer();
    if (!s.attached || rb != s.body || trigger != s.trigger || layer != s.layer) {
        Detach(c);
        s.body = rb;
        s.trigger = trigger;
        s.layer = layer;
        // A mesh is a hull on a body and a triangle mesh when static.
        s.shapeDirty = true;
        Attach(c);
    }
    if (posesMayHaveChanged || !s.poseValid) {
        const Vector3 scale = c.transform()->lossyScale();
        if (!Same(scale, s.scale)) {
            s.scale = scale;
            s.shapeDirty = true;
        }
    }
    const bool child = s.body && !s.trigger;
    if (s.shapeDirty) {
        if (child) {
            StateOf(*s.body).compoundDirty = true;
            RemoveFromWorld(*s.body);
        } else {
            RemoveStandalone(c);
        }
        BuildShape(c);
        s.poseValid = false;
    }
    if (!posesMayHaveChanged && s.poseValid) {
        if (!s.chainValid) CaptureChain(c);
        if (!child && !s.inWorld && s.shape) AddStandalone(c);
        return;
    }

    if (s.body) {
        const btTransform rel = RelativePose(c, s.center, *s.body);
        if (!s.poseValid || !SameTransform(rel, s.rel)) {
            s.rel = rel;
            if (child) StateOf(*s.body).compoundDirty = true;
        }
        if (!child) {
            // A trigger riding on the body: placed from the body's pose.
            const BodyState& b = StateOf(*s.body);
            s.world = b.body->getWorldTransform() * b.comFrame.inverse() * s.rel;
        }
    } else {
        const engine::Transform* t = c.transform();
        const btTransform world = MakeTransform(t->TransformPoint(s.center), t->rotation());
        if (!s.poseValid || !SameTransform(world, s.world)) {
            s.world = world;
            if (s.inWorld) {
                s.object->setWorldTransform(world);
                s.object->setInterpolationWorldTransform(world);
                dynamics_.updateSingleAabb(s.object.get());
            }
        }
    }
    s.poseValid = true;
    CaptureChain(c);
    if (!child && !s.inWorld && s.shape) AddStandalone(c);
}

void World::SyncBodyPose(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    const engine::Transform* t = rb.transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (s.written && Same(p, s.writtenPosition) && Same(q, s.writtenRotation)) return;
    // Game code moved the Transform (or a parent of it): the body follows, keeping its velocities.
    PlaceBody(rb, p, q);
}

void World::Sync() {
    const bool posesMayHaveChanged = engine::Transform::ChangeCount() != seenChanges_ || dirty_;
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        ResolveCollider(*colliders_[i], posesMayHaveChanged);
    for (Rigidbody* rb : bodies_) {
        if (posesMayHaveChanged) SyncBodyPose(*rb);
        BodyState& s = StateOf(*rb);
        if (s.compoundDirty) RebuildBody(*rb);
        if (!s.inWorld) AddToWorld(*rb);
        UpdateFollowers(*rb);
    }
    seenChanges_ = engine::Transform::ChangeCount();
    dirty_ = false;
    // Bullet grows its broadphase trees one insertion at a time, and a level's scenery inserted in
    // order (a road, box after box along Z) makes them lopsided: a short ray then visits most of
    // the nodes. Rebuild them balanced after a burst of additions, and once more a few steps later,
    // when Bullet has moved the new static objects into its tree of non-moving objects (again one by
    // one).
    if (staticChanges_ >= kRebalanceAfter) {
        broadphase_.optimize();
        staticChanges_ = 0;
        rebalanceInSteps_ = 3;
    }
}

void World::PlaceBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    BodyState& s = StateOf(rb);
    const Quaternion q = rotation.normalized();
    const btTransform t = MakeTransform(position, q) * s.comFrame;
    s.body->setWorldTransform(t);
    // No velocity comes from a teleport, also for kinematic bodies.
    s.body->setInterpolationWorldTransform(t);
    s.body->updateInertiaTensor();
    if (s.inWorld) dynamics_.updateSingleAabb(s.body.get());
    s.body->activate(true);
    s.previousPosition = s.currentPosition = position;
    s.previousRotation = s.currentRotation = q;
    const engine::Transform* tr = rb.transform();
    s.writtenPosition = tr->position();
    s.writtenRotation = tr->rotation();
    s.written = true;
    UpdateFollowers(rb);
}

void World::TeleportBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    const bool clean = engine::Transform::ChangeCount() == seenChanges_;
    PlaceBody(rb, position, rotation);
    WriteTransform(rb, position, rotation.normalized());
    if (clean) seenChanges_ = engine::Transform::ChangeCount();
}

math::Vector3 World::BodyPosition(const Rigidbody& rb) const {
    const BodyState& s = StateOf(rb);
    return FromBt((s.body->getWorldTransform() * s.comFrame.inverse()).getOrigin());
}

math::Quaternion World::BodyRotation(const Rigidbody& rb) const {
    const BodyState& s = StateOf(rb);
    return FromBt((s.body->getWorldTransform() * s.comFrame.inverse()).getRotation());
}

void World::UpdateFollowers(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    if (b.triggers.empty()) return;
    const btTransform pose = b.body->getWorldTransform() * b.comFrame.inverse();
    for (Collider* c : b.triggers) {
        ColliderState& s = StateOf(*c);
        s.world = pose * s.rel;
        if (s.inWorld) {
            s.object->setWorldTransform(s.world);
            s.object->setInterpolationWorldTransform(s.world);
            dynamics_.updateSingleAabb(s.object.get());
        }
    }
}

void World::RefreshBodyType(Rigidbody& rb) {
    StateOf(rb).compoundDirty = true;
    dirty_ = true;
}

void World::RecomputeOwner(Rigidbody& rb) {
    BodyState& s = StateOf(rb);
    s.owner.body = &rb;
    s.owner.collider = nullptr;
    s.owner.trigger = false;
    s.owner.dynamic = !rb.isKinematic();
    s.owner.layers = 0;
    s.owner.collidesWith = 0;
    for (Collider* c : s.compoundChildren) {
        const int layer = StateOf(*c).layer;
        s.owner.layers |= 1u << layer;
        s.owner.collidesWith |= settings().matrix[static_cast<std::size_t>(layer)];
    }
}

void World::Refilter() {
    for (Collider* c : colliders_) {
        ColliderState& s = StateOf(*c);
        if (s.inWorld) {
            RemoveStandalone(*c);
            AddStandalone(*c);
        }
    }
    for (Rigidbody* rb : bodies_) {
        if (StateOf(*rb).inWorld) {
            RemoveFromWorld(*rb);
            RecomputeOwner(*rb);
            AddToWorld(*rb);
        }
    }
}

} // namespace physics::detail
