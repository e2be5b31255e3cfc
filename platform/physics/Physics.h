#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <span>

namespace physics {

class Collider;
struct RaycastCommand;
struct RaycastHit;

// The physics world: settings, the collision matrix, queries and stepping. The world is made on
// the first collider or body and is stepped by the frame loop once per fixed step (PhysicsStep
// phase, Time::fixedDeltaTime() seconds), its messages delivered in the PhysicsCallbacks phase.
// engine::Runtime::Reset() empties it and restores every setting below to its default.
//
// Queries see the world as it is at the call: Transforms moved by game code since the last step are
// synchronised first (when autoSyncTransforms is on, the default). Queries and settings are for the
// main thread; RaycastBatch spreads its rays over the job workers itself.
class Physics {
public:
    static constexpr int AllLayers = LayerMask::AllLayers;
    static constexpr int DefaultRaycastLayers = LayerMask::DefaultRaycastLayers;
    static constexpr int IgnoreRaycastLayer = LayerMask::IgnoreRaycastLayer;

    // m/s², default (0, −9.81, 0).
    static math::Vector3 gravity();
    static void SetGravity(const math::Vector3& gravity);

    // What QueryTriggerInteraction::UseGlobal means: false (queries skip triggers) by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // When on (default), every query first applies Transform changes made by game code. Steps always
    // do. Turn it off only to batch many queries between known moves, calling SyncTransforms().
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();

    // The layer collision matrix: colliders on layers a and b pass through each other (no contacts,
    // no messages) when ignored. Symmetric; all pairs collide by default. Throws std::out_of_range
    // for layers outside 0–31.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The closest hit along origin + direction · t, 0 ≤ t ≤ maxDistance, on colliders whose layer is in
    // layerMask. `direction` need not be unit length (a zero direction hits nothing); maxDistance may be
    // infinite. A ray starting inside a collider does not hit that collider's surface from inside.
    // Returns false and clears `hit` when nothing is hit.
    static bool Raycast(const math::Vector3& origin, const math::Vector3& direction, RaycastHit& hit,
                        float maxDistance = math::Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const math::Vector3& origin, const math::Vector3& direction,
                        float maxDistance = math::Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses (one hit each, the nearest on it), nearest first, written into
    // `results`; returns how many were written (at most results.size(); the nearest are kept).
    static int RaycastAll(const math::Vector3& origin, const math::Vector3& direction,
                          std::span<RaycastHit> results, float maxDistance = math::Mathf::Infinity,
                          int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping (or touching) the box centred at `center` with half-extents `halfExtents`
    // turned by `orientation`, written into `results`; returns how many were written (at most
    // results.size(), in no particular order). Allocates nothing.
    static int OverlapBox(const math::Vector3& center, const math::Vector3& halfExtents,
                          const math::Quaternion& orientation, std::span<Collider*> results,
                          int layerMask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Below this many commands a batch runs on the calling thread whatever `minCommandsPerJob` says:
    // handing jobs to the workers costs more than a few dozen rays (see the cost note below). A
    // wheel's fan (9 rays) and a whole car's (36) stay inline; hundreds of rays go to the workers.
    static constexpr int MinCommandsForWorkers = 64;

    // Runs every command (the closest hit of each, as Raycast would report it, bitwise the same) and
    // writes hit i for command i; returns when all are done. Batches of MinCommandsForWorkers commands
    // or more are spread over the job workers in jobs of at least `minCommandsPerJob` commands (values
    // below 1 count as 1); smaller batches, and batches that fit in one job, run on the calling
    // thread. Throws std::invalid_argument when `results` is shorter than `commands`.
    //
    // Allocates nothing in steady state: keep the command and hit arrays for the life of the caller
    // (a wheel allocates its two arrays once) and overwrite them each step, e.g.
    //
    //     commands[i] = RaycastCommand(rimPoint, dir, 2 * radius, rayLayerMask);   // for each ray
    //     Physics::RaycastBatch(commands, hits, 8);
    //     if (hits[i].collider) ... hits[i].point, hits[i].normal, hits[i].distance ...
    //
    // Call it from the main thread outside the step (FixedUpdate, Update, callbacks): the world is not
    // changed while the rays run, so they read it safely in parallel.
    //
    // Cost, measured on the development machine (release build, a road of 200 boxes): a wheel-sized
    // ray takes about 0.2 µs; handing jobs to the workers costs about 1 µs per batch call, so a few
    // dozen rays gain nothing from the workers, a few hundred run three times faster. In a whole car
    // step (car_bench) the wheels' four 9-ray batches cost 10 µs on the workers against 5 µs inline.
    static void RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                             int minCommandsPerJob = 1);

    // Advances the world by `seconds` at once and delivers the step's messages: the frame loop does
    // this itself each fixed step; use it only to drive physics without the loop (tools, benchmarks).
    // Interpolated bodies' Transforms show the simulated pose afterwards. Does nothing for
    // seconds <= 0.
    static void Simulate(float seconds);
};

} // namespace physics
