#pragma once

// A shown car (the car fixture's box body) with flat grid panels and loose parts for the damage
// components, and collisions handed to it as the physics step would.

#include "game/car/damage/MeshUtility.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/physics/CollisionBuilder.h"
#include "platform/physics/MeshCollider.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <string>
#include <vector>

namespace damage_test {

using math::Vector3;

struct PanelSpec {
    std::string name;
    Vector3 localPosition;
    // The grid lies on the panel's XZ plane facing +Y (a roof); 2 m × 2 m, a vertex every 5 cm.
    math::Vector2 size{2.0f, 2.0f};
    float vertexSpace = 0.05f;
    // Under the parts root, a droppable part (with a switched-off mesh collider), else a fixed panel.
    bool part = false;
};

class DamageFixture : public car_test::CarFixture {
protected:
    // Builds the car (without gravity) with `panels` and the given damage tuning, shows it and lets
    // 0.2 s of game time pass (so the first hit is not inside the 0.1 s gap after time 0).
    Game::Car::CarEntity* MakeDamagedCar(std::vector<PanelSpec> panels,
                                         std::map<std::string, double> damage) {
        assemble = [this, panels](Game::Car::CarEntity& c) {
            c.gameObject()->SetLayer(6);
            // Floating still where it was made, so contact points written by a test stay on the panels.
            c.Rigidbody()->SetUseGravity(false);
            auto* partsRoot = engine::GameObject::Create("Parts", c.transform());
            partsRoot->SetLayer(6);
            std::vector<engine::Ref<engine::GameObject>> parts;
            std::vector<engine::Ref<engine::MeshFilter>> filters;
            std::vector<engine::Ref<engine::MeshRenderer>> renderers;
            for (const PanelSpec& p : panels) {
                auto* go =
                    engine::GameObject::Create(p.name, p.part ? partsRoot->transform() : c.transform());
                go->SetLayer(6);
                go->transform()->SetLocalPosition(p.localPosition);
                auto* filter = go->AddComponent<engine::MeshFilter>();
                filter->SetSharedMesh(Game::Car::MeshUtility::CreateQuad(p.size, p.vertexSpace, 0.0f));
                renderers.emplace_back(go->AddComponent<engine::MeshRenderer>());
                filters.emplace_back(filter);
                if (p.part) {
                    auto* collider = go->AddComponent<physics::MeshCollider>();
                    collider->SetConvex(true);
                    collider->SetEnabled(false);
                    parts.emplace_back(go);
                }
                objects[p.name] = go;
            }
            c.SetPartLists(partsRoot->transform(), parts, parts, filters, renderers);
        };
        std::map<std::string, double> numbers;
        for (const auto& [key, value] : damage)
            numbers["damageProperty." + key] = value;
        MakeCar(numbers);
        LoopOnly(10);
        return car;
    }

    // A collision record as the car would get it from the step: the other side (a static box made
    // once per name, tagged when asked) moving at `relativeVelocity` relative to the car, touching at
    // `points`.
    physics::Collision Hit(const Vector3& relativeVelocity, std::vector<Vector3> points,
                           const std::string& tag = "Untagged") {
        auto& other = others[tag];
        if (!other) {
            auto* go = engine::GameObject::Create("Obstacle " + tag);
            go->SetTag(tag);
            go->transform()->SetPosition({50.0f, 0.0f, 0.0f});
            other = go->AddComponent<physics::BoxCollider>();
        }
        physics::Collision c;
        physics::CollisionBuilder::Begin(c, other.get(), nullptr, relativeVelocity);
        for (const Vector3& p : points)
            physics::CollisionBuilder::Add(
                c, physics::ContactPoint{p, Vector3::up, 0.0f, nullptr, other.get()}, Vector3::zero);
        return c;
    }

    // The car's body fires it; the framework delivers it in the next frame's update.
    void Collide(const physics::Collision& collision) {
        car->OnCollisionEnter(collision);
        Frame();
    }

    engine::GameObject* Object(const std::string& name) { return objects.at(name); }
    engine::Mesh* MeshOf(const std::string& name) {
        return Object(name)->GetComponent<engine::MeshFilter>()->sharedMesh().get();
    }
    // World positions of a panel's vertices as its mesh holds them now.
    std::vector<Vector3> WorldVertices(const std::string& name) {
        std::vector<Vector3> out;
        const engine::Transform* t = Object(name)->transform();
        for (const Vector3& v : MeshOf(name)->vertices())
            out.push_back(t->TransformPoint(v));
        return out;
    }

    std::map<std::string, engine::GameObject*> objects;
    std::map<std::string, engine::Ref<physics::BoxCollider>> others;
};

} // namespace damage_test
