/*
 * Dents a car's panels on hard collisions and gives them their old shape back on detach. Attach
 * copies each panel's vertices twice, into a working array borrowed from the car and into an
 * untouched backup, and subscribes to the collision event. A collision that passes the checks runs
 * a DeformJob on the working array for each panel and contact in reach, then uploads the result to
 * the panel's mesh. The working, backup and normals lists are matched by panel index, so they must
 * keep the same length and order. Detach writes the backups to the meshes before it drops the
 * lists.
 */
#include "game/car/damage/CarCollisionDeformHandler.h"

#include "game/car/damage/CarCollisionDropHandler.h"
#include "game/car/damage/DamageHit.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/jobs/ParallelFor.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"

#include <cmath>
#include <string>

namespace Game::Car {

using GameEvent::OnCarCollisionEnterEventArgs;
using math::Vector3;

// The push fades with the squared distance. With a radius of 0.5 and a maximum of 0.2, a vertex
// 0.25 from the contact has s = 0.0625, so f = 1 - 0.0625 / 0.25 = 0.75 and it moves 0.15.
void DeformJob::Execute(int index) const {
    const Vector3 v = cacheVertices[index];
    // The contact point and the velocity are in world space, so the vertex is taken there for the
    // tests and the push, and back to local space at the end.
    const Vector3 w = localToWorldMatrix.MultiplyPoint3x4(v);
    const Vector3 d = w - contactPoint;
    const float s = d.sqrMagnitude();
    // Comparing squares spares the square root for the vertices out of reach.
    if (s > deformRadiusSqr) return;
    // At the contact point itself the direction is undefined; the vertex stays.
    if (!(s > 0.0f)) return;
    const Vector3 n = d / std::sqrt(s);
    // Only vertices on the side the velocity points to move; one exactly at right angles to it
    // (dot product 0) stays as well.
    if (Vector3::Dot(n, relativeVelocity) <= 0.0f) return;
    const float f = 1.0f - math::Mathf::Clamp01(s / deformRadiusSqr);
    const Vector3 moved = w + n * (CollideMeshDeformMaxReplacement * f);
    cacheVertices[index] = worldToLocalMatrix.MultiplyPoint3x4(moved);
}

// Each index reads and writes only its own vertex, so the batches need no locks and may run in any
// order.
void DeformJob::Run() const {
    const DeformJob& job = *this;
    // The lambda holds a reference to this job, which must therefore outlive the loop; it does,
    // because the loop has finished when Run returns.
    auto body = [&job](int index) { job.Execute(index); };
    jobs::ParallelFor(cacheVertices.Length(), kBatchSize, body);
}

void DeformJob::RunInline() const {
    const int count = cacheVertices.Length();
    for (int i = 0; i < count; ++i)
        Execute(i);
}

int CarCollisionDeformHandler::UniqueId() { return UniqueIdGenerator::Of<CarCollisionDeformHandler>(); }

void CarCollisionDeformHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    CarEntity* car = specificOwner;
    const auto& filters = car->DeformablePartsMeshFilters();
    if (filters.size() != car->DeformablePartsMeshRenderers().size()) {
        // A broken template: the panels past the shorter list never dent.
        Log::Error(car->Name() + ": deformablePartsMeshFilters has " + std::to_string(filters.size()) +
                   " panels but deformablePartsMeshRenderers " +
                   std::to_string(car->DeformablePartsMeshRenderers().size()));
    }
    originalDeformableMeshVertices.clear();
    originalDeformableMeshNormals.clear();
    AllMeshVertices.clear();
    originalDeformableMeshVertices.reserve(filters.size());
    originalDeformableMeshNormals.reserve(filters.size());
    AllMeshVertices.reserve(filters.size());
    for (const auto& ref : filters) {
        // A panel without a filter or mesh still gets an empty entry in all three lists, so an
        // index means the same panel here, in the car's filter list and in its renderer list.
        PanelVertices panel;
        engine::MeshFilter* filter = ref.get();
        engine::Mesh* mesh = filter ? filter->mesh() : nullptr; // the filter's own copy from here on
        if (mesh) {
            mesh->MarkDynamic();
            panel.meshFilter = filter;
            // Read after mesh() above, so this is the filter's own instance and dents don't reach
            // other objects.
            panel.mesh = filter->sharedMesh();
            const auto& vertices = mesh->vertices();
            // Borrowed from the car; OnComponentDetach must hand it back.
            panel.vertices = car->GetNativeArray<Vector3>(static_cast<int>(vertices.size()));
            std::copy(vertices.begin(), vertices.end(), panel.vertices.begin());
            originalDeformableMeshVertices.emplace_back(vertices.begin(), vertices.end());
            originalDeformableMeshNormals.emplace_back(mesh->normals().begin(), mesh->normals().end());
        } else {
            originalDeformableMeshVertices.emplace_back();
            originalDeformableMeshNormals.emplace_back();
        }
        AllMeshVertices.push_back(std::move(panel));
    }
    cacheContactPoints.reserve(physics::Collision::kMaxContacts);
    // The flag keeps a repeated attach from subscribing twice, which would handle each collision
    // twice.
    if (auto* events = Framework::EventComponent(); events && !subscribed) {
        events->Subscribe(OnCarCollisionEnterEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarCollisionDeformHandler::OnCarCollisionEnter>(this));
        subscribed = true;
    }
}

void CarCollisionDeformHandler::OnComponentDetach() {
    // Taken before the base class detaches, so that returning the arrays below doesn't depend on
    // what that does to specificOwner.
    CarEntity* car = specificOwner;
    SpecificEntityComponentBase::OnComponentDetach();
    for (std::size_t i = 0; i < AllMeshVertices.size(); ++i) {
        PanelVertices& panel = AllMeshVertices[i];
        if (panel.mesh) {
            // The panel shares ownership of its mesh, so the shape can be restored even when the
            // filter is already gone.
            panel.mesh->SetVertices(originalDeformableMeshVertices[i]);
            // Empty when the mesh had no normals on attach; there is nothing to write back then.
            if (!originalDeformableMeshNormals[i].empty())
                panel.mesh->SetNormals(originalDeformableMeshNormals[i]);
            panel.mesh->RecalculateBounds();
        }
        if (car) car->ReleaseNativeArray(panel.vertices);
    }
    AllMeshVertices.clear();
    originalDeformableMeshVertices.clear();
    originalDeformableMeshNormals.clear();
    // Has to name the same method and object as the Subscribe call in OnComponentAttach.
    if (auto* events = Framework::EventComponent(); events && subscribed)
        events->Unsubscribe(
            OnCarCollisionEnterEventArgs::UniqueId(),
            fw::GameEventHandler::Bind<&CarCollisionDeformHandler::OnCarCollisionEnter>(this));
    subscribed = false;
}

// The span looks straight into the working array: its values change with later dents, and it must
// not be kept past detach, which returns the array to the car.
std::span<const Vector3> CarCollisionDeformHandler::LiveVertices(int index) const {
    if (index < 0 || index >= static_cast<int>(AllMeshVertices.size())) return {};
    const auto& array = AllMeshVertices[static_cast<std::size_t>(index)].vertices;
    return {array.data(), static_cast<std::size_t>(array.Length())};
}

// Points into the backup list, which detach clears, so the span must not be kept beyond that.
std::span<const Vector3> CarCollisionDeformHandler::OriginalVertices(int index) const {
    if (index < 0 || index >= static_cast<int>(originalDeformableMeshVertices.size())) return {};
    return originalDeformableMeshVertices[static_cast<std::size_t>(index)];
}

void CarCollisionDeformHandler::OnCarCollisionEnter(const void* sender, fw::GameEventArgs& e) {
    auto* args = OnCarCollisionEnterEventArgs::From(e);
    // The sender is matched by address, so only collisions sent by this component's own car go on.
    if (!args || !Available() || sender != static_cast<const void*>(specificOwner)) return;
    HandleCollision(args->collision);
}

// Checks the collision first, then goes panel by panel and, within a panel, contact by contact.
// Every panel is tested against the same set of contacts, fetched once.
void CarCollisionDeformHandler::HandleCollision(const physics::Collision& collision) {
    CarEntity* car = specificOwner;
    if (!car) return;
    const auto& damage = car->CarSetting().DamageProperty();
    if (!IsHardHit(collision, damage.CollideMeshDeformMinCollideSpeed())) return;
    const float now = engine::Time::time();
    // Tested after the hardness check, so a soft bump doesn't use up the interval. A skipped hit
    // doesn't restart it either: after a dent at 5.00 s, a hit at 5.06 s is ignored and one at
    // 5.12 s counts.
    if (now - lastDeformTime < kMinDeformInterval) return;
    lastDeformTime = now;

    collision.GetContacts(cacheContactPoints);
    // Null when the car has no drop handler; then no panel is skipped as dropped.
    const auto* dropHandler = car->GetComponent<CarCollisionDropHandler>(CarCollisionDropHandler::UniqueId());
    const auto& renderers = car->DeformablePartsMeshRenderers();
    const float radius = damage.CollideMeshDeformRadius();
    DeformJob job;
    job.deformRadiusSqr = radius * radius;
    job.CollideMeshDeformMaxReplacement = damage.CollideMeshDeformMaxReplacement();
    job.relativeVelocity = collision.relativeVelocity();
    for (std::size_t i = 0; i < AllMeshVertices.size(); ++i) {
        PanelVertices& panel = AllMeshVertices[i];
        engine::MeshFilter* filter = panel.meshFilter.get();
        // The renderer list may be shorter than the filter list; a panel without a renderer has no
        // bounds to test and is skipped.
        const engine::MeshRenderer* renderer = i < renderers.size() ? renderers[i].get() : nullptr;
        if (!filter || !panel.mesh || !renderer) continue;
        if (dropHandler && dropHandler->IsDropped(filter->gameObject())) continue;
        // A cheap test that spares a visit to every vertex of panels far from the contact. The box
        // is copied once per panel, so it doesn't follow dents made by earlier contacts of the
        // same collision.
        math::Bounds box = renderer->bounds();
        box.Expand(radius);
        const engine::Transform* transform = filter->transform();
        bool dented = false;
        for (const physics::ContactPoint& contact : cacheContactPoints) {
            if (!box.Contains(contact.point)) continue;
            // Hands over the panel's array itself, not a copy of the vertices: each contact starts
            // from what the one before it left, so dents of nearby contacts add up.
            job.cacheVertices = panel.vertices;
            job.localToWorldMatrix = transform->localToWorldMatrix();
            job.worldToLocalMatrix = transform->worldToLocalMatrix();
            job.contactPoint = contact.point;
            job.Run();
            panel.mesh->SetVertices(
                {panel.vertices.data(), static_cast<std::size_t>(panel.vertices.Length())});
            dented = true;
        }
        // Bounds and normals depend only on the final vertices, so one pass after the last contact
        // is enough.
        if (dented) {
            panel.mesh->RecalculateBounds();
            panel.mesh->RecalculateNormals();
        }
    }
}

} // namespace Game::Car
