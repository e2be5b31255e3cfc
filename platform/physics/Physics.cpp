/*
 * Forwards the public physics calls to the single World and its settings. A query fetches the
 * world, syncs moved Transforms if that is switched on, converts its arguments to Bullet types and
 * lets the World do the search; without a world it reports no hits. Setters reach the settings
 * through S(), getters read them directly. RaycastBatch does its sync once, before any ray is
 * handed to another thread.
 */
#include "platform/physics/Physics.h"

#include "platform/jobs/ParallelFor.h"
#include "platform/physics/RaycastCommand.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/World.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace physics {

using detail::World;

namespace {

detail::Settings& S() {
    // Settings outlive tests only until the next runtime reset.
    World::InstallHooks();
    return World::settings();
}

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && World::settings().queriesHitTriggers);
}

// The world ready for a query: null when there is nothing to hit.
World* ForQuery() {
    World* w = World::Instance();
    // With automatic syncing off, the query sees the state of the last sync, whoever made it.
    if (w && World::settings().autoSyncTransforms) w->SyncIfNeeded();
    return w;
}

World::Ray MakeRay(const math::Vector3& origin, const math::Vector3& direction, float maxDistance,
                   int layerMask, QueryTriggerInteraction triggers) {
    World::Ray ray;
    ray.from = detail::ToBt(origin);
    const btVector3 d = detail::ToBt(direction);
    const btScalar len = d.length();
    // Dividing by the length makes maxDistance count world units: direction (0, 0, 2) with
    // distance 10 reaches 10 units, not 20. A length of zero or NaN fails the comparison and gives
    // the zero direction, which avoids a division by zero.
    ray.direction = len > 1e-20f ? d / len : btVector3(0, 0, 0);
    ray.maxDistance = maxDistance;
    ray.layerMask = static_cast<std::uint32_t>(layerMask);
    ray.hitTriggers = HitTriggers(triggers);
    return ray;
}

// Each thread keeps its own traversal stack for the broadphase walk, grown once.
detail::NodeStack& ThreadStack() {
    // One stack per thread lets rays run in parallel without sharing scratch memory.
    thread_local detail::NodeStack stack;
    return stack;
}

// Guards both the matrix index and the bit shift, which is undefined for a negative count or one
// of 32 and above.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0-31, got " + std::to_string(layer));
}

} // namespace

math::Vector3 Physics::gravity() { return World::settings().gravity; }
void Physics::SetGravity(const math::Vector3& g) {
    S().gravity = g;
    // Bodies at rest would otherwise sleep through the change.
    if (World* w = World::Instance()) {
        auto& objects = w->bullet().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            // upcast gives null for collision objects that are not rigid bodies.
            btRigidBody* b = btRigidBody::upcast(objects[i]);
            if (b && !b->isStaticOrKinematicObject()) b->activate();
        }
    }
}

bool Physics::queriesHitTriggers() { return World::settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

bool Physics::autoSyncTransforms() { return World::settings().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool on) { S().autoSyncTransforms = on; }

void Physics::SyncTransforms() {
    if (World* w = World::Instance()) w->SyncIfNeeded();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    // A set bit means the two layers collide. Ignoring layers 3 and 7 clears bit 7 in row 3 and
    // bit 3 in row 7; both rows must change together to keep the matrix symmetric. With layerA
    // equal to layerB, the two statements touch the same bit, which does no harm.
    auto& m = S().matrix;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    const std::uint32_t before = m[a];
    if (ignore) {
        m[a] &= ~(1u << layerB);
        m[b] &= ~(1u << layerA);
    } else {
        m[a] |= 1u << layerB;
        m[b] |= 1u << layerA;
    }
    // Both rows change together, so comparing one is enough. A call that changes nothing skips the
    // refilter.
    if (m[a] != before) {
        if (World* w = World::Instance()) w->Refilter();
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return ((World::settings().matrix[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

bool Physics::Raycast(const math::Vector3& origin, const math::Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so the early return also leaves an empty hit.
    hit = RaycastHit{};
    World* w = ForQuery();
    if (!w) return false;
    w->Raycast(MakeRay(origin, direction, maxDistance, layerMask, triggers), hit, ThreadStack());
    return hit.collider != nullptr;
}

bool Physics::Raycast(const math::Vector3& origin, const math::Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const math::Vector3& origin, const math::Vector3& direction,
                        std::span<RaycastHit> results, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers) {
    World* w = ForQuery();
    // The results are left as they were, so callers may read only as many entries as the returned
    // count.
    if (!w) return 0;
    return w->RaycastAll(MakeRay(origin, direction, maxDistance, layerMask, triggers), results,
                         ThreadStack());
}

int Physics::OverlapBox(const math::Vector3& center, const math::Vector3& halfExtents,
                        const math::Quaternion& orientation, std::span<Collider*> results, int layerMask,
                        QueryTriggerInteraction triggers) {
    World* w = ForQuery();
    if (!w) return 0;
    return w->OverlapBox(detail::ToBt(center), detail::ToBt(halfExtents), detail::ToBt(orientation), results,
                         static_cast<std::uint32_t>(layerMask), HitTriggers(triggers));
}

void Physics::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                           int minCommandsPerJob) {
    if (results.size() < commands.size())
        throw std::invalid_argument(
            "RaycastBatch needs one result per command: " + std::to_string(commands.size()) + " commands, " +
            std::to_string(results.size()) + " results");
    World* w = ForQuery();
    if (!w) {
        // Every command counts as a miss. Entries beyond the number of commands are not touched,
        // here or below.
        std::fill(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(commands.size()),
                  RaycastHit{});
        return;
    }
    // The rays go through a const reference, so the jobs can call only const methods of the world.
    const World& world = *w;
    const auto castRange = [&](int begin, int end) {
        // Fetched inside the lambda so that each job gets the stack of the thread it runs on;
        // fetched outside, all jobs would share the caller's.
        detail::NodeStack& stack = ThreadStack();
        for (int i = begin; i < end; ++i) {
            const RaycastCommand& c = commands[static_cast<std::size_t>(i)];
            world.Raycast(MakeRay(c.from, c.direction, c.distance, c.layerMask, c.hitTriggers),
                          results[static_cast<std::size_t>(i)], stack);
        }
    };
    const int count = static_cast<int>(commands.size());
    // 63 commands run here on the calling thread, 64 go to the job system.
    if (count < MinCommandsForWorkers) {
        castRange(0, count);
        return;
    }
    jobs::ParallelForBatch(count, std::max(1, minCommandsPerJob), castRange);
}

void Physics::Simulate(float seconds) {
    World* w = World::Instance();
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!w || !(seconds > 0.0f)) return;
    w->Step(seconds);
    // Callbacks may move, add or remove objects, so the sync comes after them and the poses are
    // written last.
    w->DeliverMessages();
    // No frame time to interpolate at: every Transform shows its body's simulated pose.
    w->SyncIfNeeded();
    w->WriteRenderedPoses(true);
}

} // namespace physics
