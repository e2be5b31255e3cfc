#pragma once

// The physics world behind Physics, Rigidbody and the colliders: the Bullet objects, the registry
// of enabled colliders and bodies, their synchronisation with the Transforms, the step, the
// contact messages and the queries. Internal to the module.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/detail/Bullet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace physics {
class Collider;
class Rigidbody;
struct RaycastHit;
struct RaycastCommand;
} // namespace physics

namespace physics::detail {

enum class ShapeKind : std::uint8_t { None, Box, Sphere, Capsule, Mesh };

// A collider's shape in its own local space, before the Transform's scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::None;
    math::Vector3 center;
    math::Vector3 size;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    const std::vector<math::Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convex = false;
};

// What a Bullet collision object stands for (its user pointer): a body's compound, or one
// collider on its own (a static collider, or a trigger, which never joins a compound).
struct Owner {
    Rigidbody* body = nullptr;      // the body the object is or follows; null for static
    Collider* collider = nullptr;   // the collider of a single-collider object; null for a compound
    std::uint32_t layers = 0;       // layer bits of the colliders in the object
    std::uint32_t collidesWith = 0; // layers those colliders may touch (collision matrix)
    bool trigger = false;
    bool dynamic = false; // a non-kinematic body's compound
};

struct ColliderState {
    ColliderState();
    ~ColliderState();

    bool registered = false;

    // Attachment as last resolved.
    Rigidbody* body = nullptr;
    bool trigger = false;
    int layer = 0;
    bool attached = false; // listed in body's children or triggers

    // The built shape (null when there is none, e.g. an empty mesh).
    bool shapeDirty = true;
    bool builtAsHull = false;
    math::Vector3 scale{1.0f, 1.0f, 1.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<math::Vector3> meshVertices; // scaled copy the triangle mesh points into
    std::vector<int> meshIndices;
    math::Vector3 center;        // the collider's centre as last built (local, unscaled)
    float volume = 0.0f;         // m³, for the body's mass distribution
    btVector3 centroid{0, 0, 0}; // centre of the shape's volume in shape space

    // Single-collider object (static solid or trigger).
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Owner owner;

    // The Transforms from the collider's up to the root with their local values, as last seen: when
    // none of them changed, neither did the collider's attachment, scale or pose. Above the body
    // only the scales count (the body moving does not move the collider within it).
    struct Link {
        const engine::Transform* transform;
        math::Vector3 position;
        math::Quaternion rotation;
        math::Vector3 scale;
    };
    std::vector<Link> chain;
    bool chainValid = false;

    // Pose of the shape: relative to the body's frame (attached) or in the world (standalone).
    btTransform rel = btTransform::getIdentity();
    btTransform world = btTransform::getIdentity();
    bool poseValid = false;
};

struct BodyState {
    explicit BodyState(Rigidbody& self);
    ~BodyState();

    bool registered = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Owner owner;
    bool inWorld = false;
    bool compoundDirty = true;

    std::vector<Collider*> children;         // solid colliders attached
    std::vector<Collider*> compoundChildren; // index = compound child index
    std::vector<Collider*> triggers;         // trigger colliders following the body

    // Frame of the Bullet body in the Rigidbody's frame: origin at the centre of mass, axes along the
    // principal axes of inertia.
    btTransform comFrame = btTransform::getIdentity();
    bool userCom = false, userInertia = false, userInertiaRotation = false;
    math::Vector3 com;                       // in use
    math::Vector3 inertia{1.0f, 1.0f, 1.0f}; // in use
    math::Quaternion inertiaRotation;        // in use

    // Forces and torques since the last step, world space, indexed by ForceMode (zeroed by the
    // constructor and after each step).
    std::array<btVector3, 4> linear;
    std::array<btVector3, 4> angular;
    bool hasForces = false;

    bool hasMovePosition = false, hasMoveRotation = false;
    math::Vector3 movePosition;
    math::Quaternion moveRotation;

    // The Transform pose as we last wrote (or read) it: a different value means game code moved it.
    math::Vector3 writtenPosition;
    math::Quaternion writtenRotation;
    bool written = false;

    // Poses of the last two steps, for the rendered Transform.
    math::Vector3 previousPosition, currentPosition;
    math::Quaternion previousRotation, currentRotation;

    btVector3 stepStartVelocity{0, 0, 0}; // linear velocity the last step's solver started from
};

// One message waiting for the PhysicsCallbacks phase: both sides of a pair that started or stopped
// touching.
struct PendingMessage {
    bool trigger = false;
    bool enter = true;
    engine::Ref<Collider> colliderA, colliderB;
    engine::Ref<Rigidbody> bodyA, bodyB;
    Collision forA, forB; // collision messages only
};

// Pre-sized traversal stack for the broadphase trees; one per thread that casts rays.
using NodeStack = btAlignedObjectArray<const btDbvtNode*>;

struct Settings {
    math::Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = false;
    bool autoSyncTransforms = true;
    std::array<std::uint32_t, 32> matrix; // bit b of row a: layers a and b collide
    Settings() { matrix.fill(~0u); }
};

// Back to the built-in layer names (LayerMask.cpp).
void ResetLayerNames();

class World {
public:
    // The world if one exists (null before the first collider or body, and after a reset).
    static World* Instance();
    static World& Ensure();
    // Settings exist without a world; engine::Runtime::Reset() restores them.
    static Settings& settings();
    // Installs the frame-loop hooks and the reset listener (once per process).
    static void InstallHooks();
    static ColliderState& StateOf(const Collider& c);
    static BodyState& StateOf(const Rigidbody& rb);

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void MarkDirty() { dirty_ = true; }

    // Brings Bullet up to date with the scene when anything may have changed.
    void SyncIfNeeded();
    void Sync();

    void Step(float dt);
    void DeliverMessages();
    // Writes the rendered pose of interpolated and extrapolated bodies for the current frame time;
    // `exact` writes their simulated pose instead (stepping without the frame loop).
    void WriteRenderedPoses(bool exact = false);
    std::int64_t lastStepFrame() const { return lastStepFrame_; }

    // Body operations used by Rigidbody.
    void PlaceBody(Rigidbody& rb, const math::Vector3& position, const math::Quaternion& rotation);
    // PlaceBody, and the Transform follows at once.
    void TeleportBody(Rigidbody& rb, const math::Vector3& position, const math::Quaternion& rotation);
    math::Vector3 BodyPosition(const Rigidbody& rb) const;
    math::Quaternion BodyRotation(const Rigidbody& rb) const;
    void RefreshBodyType(Rigidbody& rb); // kinematic flag, mass, constraints, drags changed
    void RebuildBody(Rigidbody& rb);

    // Collision matrix changed: every object's filter must be evaluated again.
    void Refilter();

    // Queries. Raycast is safe to run on several threads at once while nothing changes the world.
    struct Ray {
        btVector3 from;
        btVector3 direction; // unit length
        float maxDistance;
        std::uint32_t layerMask;
        bool hitTriggers;
    };
    void Raycast(const Ray& ray, RaycastHit& hit, NodeStack& stack) const;
    // Every collider hit, nearest first, at most results.size(); returns the count.
    int RaycastAll(const Ray& ray, std::span<RaycastHit> results, NodeStack& stack) const;
    int OverlapBox(const btVector3& center, const btVector3& halfExtents, const btQuaternion& rotation,
                   std::span<Collider*> results, std::uint32_t layerMask, bool hitTriggers);

    btDiscreteDynamicsWorld& bullet() { return dynamics_; }

private:
    void ResolveCollider(Collider& c, bool posesMayHaveChanged);
    bool Unchanged(const Collider& c) const;
    void CaptureChain(Collider& c);
    Rigidbody* FindBody(const engine::GameObject* go) const;
    void Detach(Collider& c);
    void Attach(Collider& c);
    void BuildShape(Collider& c);
    void AddStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void SyncBodyPose(Rigidbody& rb);
    void RecomputeOwner(Rigidbody& rb);
    void UpdateFollowers(Rigidbody& rb);
    void IntegrateForces(Rigidbody& rb, float dt);
    void WriteBack(Rigidbody& rb);
    void GatherContacts();
    struct PairKey;
    void BuildMessage(const PairKey& key, bool enter, std::size_t first, std::size_t end);
    void PurgePairs(const Collider* c);
    void AddToWorld(Rigidbody& rb);
    void RemoveFromWorld(Rigidbody& rb);
    bool WorldBounds(btVector3& lo, btVector3& hi) const;
    void WriteTransform(Rigidbody& rb, const math::Vector3& p, const math::Quaternion& q);

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool dirty_ = true;
    std::uint64_t seenChanges_ = 0;
    std::int64_t lastStepFrame_ = -1;
    bool inStep_ = false;

    // Touching pairs: the key is the two colliders in address order.
    struct PairKey final {
        const Collider* a;
        const Collider* b;
        friend bool operator<(const PairKey& x, const PairKey& y) {
            return x.a < y.a || (x.a == y.a && x.b < y.b);
        }
        friend bool operator==(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }
    };
    struct Touch {
        PairKey key;
        int manifold; // index into the dispatcher's manifolds this step
    };
    std::vector<Touch> touching_, previous_;
    std::vector<PendingMessage> pending_;
    std::vector<PendingMessage> delivering_;
    NodeStack overlapStack_; // main-thread queries (OverlapBox)
    // Static objects added or removed since the broadphase trees were last rebuilt balanced.
    int staticChanges_ = 0;
    int rebalanceInSteps_ = 0;
};

} // namespace physics::detail
