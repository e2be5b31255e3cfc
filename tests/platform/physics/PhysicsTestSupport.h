/*
 * Gives physics tests a common base: helpers that build box objects, a way to advance the
 * simulation by whole fixed steps, and a behaviour that records contact messages. A test creates
 * its objects through the fixture, calls Step, then checks the returned colliders and bodies or
 * the log of a Listener. The log keeps messages in arrival order. Teardown fails a test that has
 * left anything in errors_.
 */
#pragma once

#include "tests/platform/engine/EngineTestSupport.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace physicstest {

using math::Quaternion;
using math::Vector3;

using enginetest::Near;

// Every message a behaviour receives, as text and as data.
class Listener : public engine::Behaviour, public physics::CollisionListener {
public:
    // `collision` is filled for the two collision kinds only; trigger entries leave it default and
    // carry just `other`.
    struct Entry {
        std::string kind;
        physics::Collider* other = nullptr;
        physics::Collision collision;
    };
    std::vector<Entry> log;

    int Count(const std::string& kind) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.kind == kind; }));
    }
    // Points into `log`, so the result dangles once a later message makes the vector grow. Null
    // means no message of that kind has arrived.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : log)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    void OnCollisionEnter(const physics::Collision& c) override {
        log.push_back({"CollisionEnter", c.collider(), c});
    }
    void OnCollisionExit(const physics::Collision& c) override {
        log.push_back({"CollisionExit", c.collider(), c});
    }
    void OnTriggerEnter(physics::Collider* other) override { log.push_back({"TriggerEnter", other, {}}); }
    void OnTriggerExit(physics::Collider* other) override { log.push_back({"TriggerExit", other, {}}); }
};

// A clean runtime per test (the engine tests' fixture), frames of exactly one fixed step, and no
// error may be logged.
class PhysicsTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        // The streamed text is evaluated only when the expectation fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EngineTest::TearDown();
    }

    static constexpr float kStep = 0.02f;
    // One frame holding exactly one fixed step.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            engine::PlayerLoop::RunFrame(kStep);
    }

    // A static box of the given full size.
    static physics::BoxCollider* StaticBox(const std::string& name, const Vector3& center,
                                           const Vector3& size, int layer = 0) {
        // No Rigidbody is added, which is what makes the box static. With center y 0 and size y 1
        // the top face lies at y 0.5.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->SetLayer(layer);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A dynamic 1 m box (by default) with a body of `mass`.
    static physics::Rigidbody* DynamicBox(const std::string& name, const Vector3& center, float mass = 1.0f,
                                          const Vector3& size = Vector3{1, 1, 1}) {
        // Gravity stays at the body's default, so a test that needs the box to stay put calls
        // SetUseGravity(false) on the result.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<physics::BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<physics::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};

} // namespace physicstest
