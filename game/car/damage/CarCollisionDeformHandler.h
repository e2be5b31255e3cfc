#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/NativeArray.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/engine/Ref.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine
namespace fw {
class GameEventArgs;
}
namespace physics {
class Collision;
}

namespace Game::Car {

// One dent of one panel at one contact point: every vertex within the radius of the contact, on
// the side the relative velocity points to, is pushed away from the contact point by up to the
// maximum displacement (all of it at the contact, falling off with the squared distance to nothing
// at the radius). Each vertex is independent of the others, so Run() spreads them over the job
// workers and returns when every one is done.
struct DeformJob {
    // Vertices handed to a worker at a time.
    static constexpr int kBatchSize = 100;

    // The panel's live vertices in its local space, read and written in place.
    Entity::NativeArray<math::Vector3> cacheVertices;
    // collideMeshDeformRadius², m².
    float deformRadiusSqr = 0.0f;
    // collideMeshDeformMaxReplacement, m.
    float CollideMeshDeformMaxReplacement = 0.0f;
    // The collision's relative velocity (the other side's minus the car's), m/s.
    math::Vector3 relativeVelocity;
    math::Matrix4x4 localToWorldMatrix;
    math::Matrix4x4 worldToLocalMatrix;
    // World space, m.
    math::Vector3 contactPoint;

    // Moves vertex `index`. A vertex exactly at the contact point stays: its direction is undefined.
    void Execute(int index) const;
    // Execute over every vertex on the job workers (batches of kBatchSize); returns when all ran.
    void Run() const;
    // The same on the calling thread only, vertex after vertex (the reference the workers match).
    void RunInline() const;
};

// Dents the car's panels (CarEntity::DeformablePartsMeshFilters) when the car hits something hard
// enough. From attach to detach it listens to the car's OnCarCollisionEnterEventArgs; a collision
// counts unless the other collider is tagged "indeformable", its relative speed is below the
// setting's collideMeshDeformMinCollideSpeed or it comes less than 0.1 s of game time after the
// last one that counted. Every contact point inside a panel's renderer bounds (grown by
// collideMeshDeformRadius) dents that panel once, on the job workers, and the main thread writes
// the result into the panel's own mesh before it goes on. Panels knocked off the car (in the drop
// handler's set) take no new dents. On detach every panel gets back the shape it had on attach.
//
// The vertices live in arrays borrowed from the entity once on attach, so a dent allocates nothing.
// After a dent the panel's bounds and flat normals are recomputed, so the dent catches the light.
class CarCollisionDeformHandler final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    // Least game time between two collisions that dent, s.
    static constexpr float kMinDeformInterval = 0.1f;

    static int UniqueId();
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // What happens for the car's collision event.
    void HandleCollision(const physics::Collision& collision);

    // Game time of the last collision that passed the tag, speed and gap checks, s (0 at first).
    float LastDeformTime() const { return lastDeformTime; }
    // The live vertices of panel `index` (in the car's list order); empty for a panel the template
    // left out or past the end.
    std::span<const math::Vector3> LiveVertices(int index) const;
    // The vertices panel `index` had on attach.
    std::span<const math::Vector3> OriginalVertices(int index) const;

private:
    void OnCarCollisionEnter(const void* sender, fw::GameEventArgs& e);

    struct PanelVertices {
        engine::Ref<engine::MeshFilter> meshFilter;
        // The panel's own mesh instance (never one shared with other objects).
        std::shared_ptr<engine::Mesh> mesh;
        Entity::NativeArray<math::Vector3> vertices;
    };

    // The undented vertices and normals of each panel, in the car's list order.
    std::vector<std::vector<math::Vector3>> originalDeformableMeshVertices;
    std::vector<std::vector<math::Vector3>> originalDeformableMeshNormals;
    // Reused for each collision's contacts.
    std::vector<physics::ContactPoint> cacheContactPoints;
    // The live vertices of each panel, same order; few panels, so a list stands in for the map.
    std::vector<PanelVertices> AllMeshVertices;
    float lastDeformTime = 0.0f;
    bool subscribed = false;
};

} // namespace Game::Car
