// Contact bookkeeping after each step and the collision / trigger messages it produces.

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionBuilder.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/World.h"

#include <algorithm>

namespace physics {

namespace detail {
namespace {

// Surfaces closer than this count as touching (Bullet keeps contact points a little before they
// meet, so an approaching pair reports its Enter in the step it closes the last gap).
constexpr float kTouchDistance = 0.01f;

// The cast is unchecked, so an object's user pointer has to be an Owner or null. Callers get null
// for a missing object and for one that carries no Owner.
const Owner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const Owner*>(object->getUserPointer()) : nullptr;
}

// The collider of an object a contact point belongs to: the object's own collider, or for a
// body's compound the child the point's index names.
Collider* ColliderAt(const Owner& owner, int index) {
    // The object's own collider wins before the index is looked at, so the index matters for
    // compounds alone.
    if (owner.collider) return owner.collider;
    if (!owner.body) return nullptr;
    const auto& children = World::StateOf(*owner.body).compoundChildren;
    // An index outside the list, such as -1, still resolves when the compound has a single child.
    // With three children it yields null, and the contact point is then skipped because its child
    // is ambiguous.
    if (index >= 0 && index < static_cast<int>(children.size()))
        return children[static_cast<std::size_t>(index)];
    return children.size() == 1 ? children.front() : nullptr;
}

// The velocity a side had as the step began; kinematic bodies report the velocity Bullet derived
// from their move, static colliders are at rest.
btVector3 SideVelocity(const Rigidbody* rb) {
    if (!rb) return btVector3(0, 0, 0);
    const BodyState& s = World::StateOf(*rb);
    // Messages are built after the step, when the solver has already changed a dynamic body's
    // velocity. The saved start velocity gives the approach speed instead of the rebound.
    return rb->isKinematic() ? s.body->getLinearVelocity() : s.stepStartVelocity;
}

void DeliverTo(engine::GameObject* go, const PendingMessage& m, bool sideA) {
    engine::Ref<engine::GameObject> alive(go);
    // Index loop: a callback may add or remove components of this object.
    for (std::size_t i = 0; alive && i < go->components().size(); ++i) {
        engine::Component* component = go->components()[i].get();
        auto* listener = dynamic_cast<CollisionListener*>(component);
        if (!listener) continue;
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component);
        // Checked right before each call, so a behaviour that an earlier callback of the same
        // message disabled is passed over.
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        // Catching per listener lets the remaining listeners and messages go out after one
        // callback throws.
        try {
            if (m.trigger) {
                Collider* other = sideA ? m.colliderB.get() : m.colliderA.get();
                // The other collider is looked up again for each listener, because a previous
                // callback may have destroyed it. Once it is gone, the rest of this object's
                // listeners are not told.
                if (!other) return;
                if (m.enter)
                    listener->OnTriggerEnter(other);
                else
                    listener->OnTriggerExit(other);
            } else {
                const Collision& c = sideA ? m.forA : m.forB;
                if (m.enter)
                    listener->OnCollisionEnter(c);
                else
                    listener->OnCollisionExit(c);
            }
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void DeliverSide(const PendingMessage& m, bool sideA) {
    Collider* self = sideA ? m.colliderA.get() : m.colliderB.get();
    if (!self) return;
    Rigidbody* body = sideA ? m.bodyA.get() : m.bodyB.get();
    engine::GameObject* own = self->gameObject();
    engine::GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // Taken before the first delivery, since callbacks on the collider's object may destroy the
    // body's object.
    engine::Ref<engine::GameObject> bodyAlive(bodyObject);
    DeliverTo(own, m, sideA);
    // A collider on a child object also reports to the object holding its body. When both are the
    // same object, the comparison prevents a second delivery.
    if (bodyAlive && bodyObject != own) DeliverTo(bodyObject, m, sideA);
}

} // namespace

void World::GatherContacts() {
    touching_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const Owner* o0 = OwnerOf(m->getBody0());
        const Owner* o1 = OwnerOf(m->getBody1());
        if (!o0 || !o1) continue;
        const Collider* last0 = nullptr;
        const Collider* last1 = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            const Collider* c0 = ColliderAt(*o0, p.m_index0);
            const Collider* c1 = ColliderAt(*o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1 || (c0 == last0 && c1 == last1)) continue;
            last0 = c0;
            last1 = c1;
            // The lower address goes first, so a pair gets the same key whichever of the two
            // Bullet lists as body 0.
            touching_.push_back({c0 < c1 ? PairKey{c0, c1} : PairKey{c1, c0}, i});
        }
    }
    // Sorting by key puts a pair's entries next to each other, which the merge and the rebuild of
    // previous_ below both rely on.
    std::sort(touching_.begin(), touching_.end(), [](const Touch& x, const Touch& y) {
        return x.key < y.key || (x.key == y.key && x.manifold < y.manifold);
    });

    // previous_ holds one entry per pair, sorted: walk both lists together.
    std::size_t i = 0, j = 0;
    // Keys found only in touching_ give an Enter, keys found only in previous_ an Exit, and keys
    // in both give nothing. With P < Q < R, touching_ P, P, Q and previous_ Q, R, this sends Enter
    // for P from entries 0 and 1, skips Q, then sends Exit for R.
    while (i < touching_.size() || j < previous_.size()) {
        if (j >= previous_.size() || (i < touching_.size() && touching_[i].key < previous_[j].key)) {
            const PairKey key = touching_[i].key;
            std::size_t end = i;
            while (end < touching_.size() && touching_[end].key == key)
                ++end;
            BuildMessage(key, true, i, end);
            i = end;
        } else if (i >= touching_.size() || previous_[j].key < touching_[i].key) {
            // An ended pair has no contacts, hence the empty range. BuildMessage dereferences the
            // raw collider pointers in the key, so an entry in previous_ must not outlive its
            // colliders.
            BuildMessage(previous_[j].key, false, 0, 0);
            ++j;
        } else {
            const PairKey key = previous_[j].key;
            while (i < touching_.size() && touching_[i].key == key)
                ++i;
            ++j;
        }
    }
    previous_.clear();
    for (std::size_t k = 0; k < touching_.size(); ++k) {
        if (k == 0 || !(touching_[k].key == touching_[k - 1].key)) previous_.push_back(touching_[k]);
    }
}

// Reads touching_[first, end), whose manifold numbers index the dispatcher's current list. It
// therefore has to run before that list changes.
void World::BuildMessage(const PairKey& key, bool enter, std::size_t first, std::size_t end) {
    auto* a = const_cast<Collider*>(key.a);
    auto* b = const_cast<Collider*>(key.b);
    Rigidbody* bodyA = StateOf(*a).body;
    Rigidbody* bodyB = StateOf(*b).body;
    // This reference points into pending_, so nothing may append to pending_ until the message is
    // complete.
    PendingMessage& m = pending_.emplace_back();
    m.trigger = a->isTrigger() || b->isTrigger();
    m.enter = enter;
    m.colliderA = a;
    m.colliderB = b;
    m.bodyA = bodyA;
    m.bodyB = bodyB;
    // Trigger callbacks receive just the other collider, so velocities and contacts are not worked
    // out.
    if (m.trigger) return;

    const btVector3 va = SideVelocity(bodyA);
    const btVector3 vb = SideVelocity(bodyB);
    // Each side sees the other's velocity relative to its own. If A moves at 5 along x and B
    // rests, forA gets -5 and forB gets +5.
    CollisionBuilder::Begin(m.forA, b, bodyB, FromBt(vb - va));
    CollisionBuilder::Begin(m.forB, a, bodyA, FromBt(va - vb));
    for (std::size_t t = first; t < end; ++t) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(touching_[t].manifold);
        // Neither owner needs a null check here, because GatherContacts records a manifold only
        // when both exist.
        const Owner* o0 = OwnerOf(manifold->getBody0());
        const Owner* o1 = OwnerOf(manifold->getBody1());
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderAt(*o0, p.m_index0);
            Collider* c1 = ColliderAt(*o1, p.m_index1);
            // Bullet's normal points from body 1 towards body 0.
            btVector3 normalToA;
            // a and b are ordered by address, not by body, so the normal is flipped when a belongs
            // to body 1. Points of other child pairs in a compound's manifold match neither case
            // and are skipped.
            if (c0 == a && c1 == b)
                normalToA = p.m_normalWorldOnB;
            else if (c0 == b && c1 == a)
                normalToA = -p.m_normalWorldOnB;
            else
                continue;
            // The midpoint of the two surface points gives both sides the same position, even when
            // the shapes overlap.
            const math::Vector3 point = FromBt(0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB()));
            const math::Vector3 n = FromBt(normalToA);
            const float separation = p.getDistance();
            // This is the impulse along the normal, without friction. It pushes A, so B receives
            // its negation.
            const math::Vector3 impulse = n * p.getAppliedImpulse();
            CollisionBuilder::Add(m.forA, ContactPoint{point, n, separation, a, b}, impulse);
            CollisionBuilder::Add(m.forB, ContactPoint{point, -n, separation, b, a}, -impulse);
        }
    }
}

void World::DeliverMessages() {
    if (pending_.empty()) return;
    // Callbacks may step the world themselves (Physics::Simulate); messages they cause wait for
    // the next delivery.
    std::swap(pending_, delivering_);
    for (const PendingMessage& m : delivering_) {
        DeliverSide(m, true);
        DeliverSide(m, false);
    }
    // Without this, the next swap would put the delivered messages back into pending_.
    delivering_.clear();
}

} // namespace detail
} // namespace physics
