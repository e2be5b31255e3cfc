/*
 * Records what entity components do as ordered text lines, so a test can compare a whole call
 * sequence at once. Probes append to a Journal that the test owns and raise its destroyed count
 * when they die. The fixture resets the engine runtime, builds the framework object, runs one
 * frame to start it, and only then makes a shown entity. Tests attach probes to that entity, drive
 * its update by hand and read the journal afterwards.
 */
#pragma once

#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace entity_test {

// Everything a probe did, in order: "<name>.attach", "<name>.update", "<name>.late", ...
struct Journal {
    std::vector<std::string> lines;
    int destroyed = 0;
    void Add(const std::string& line) { lines.push_back(line); }
    // The lines that end in `suffix`, e.g. every ".update".
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // The size check must come first because the subtraction is unsigned. For "a.late" (6
            // characters) and ".update" (7) it would wrap to a huge position, and compare would
            // throw std::out_of_range.
            if (l.size() >= suffix.size() &&
                l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }
};

// A component that writes every call into a journal. Each N is its own class with its own ID.
template <int N>
class Probe : public Game::Entity::EntityComponentBase {
public:
    // The probe keeps the journal's address and its destructor still writes there, so the journal
    // must outlive the probe.
    Probe(Journal& journal, std::string name) : journal(&journal), name(std::move(name)) {}
    ~Probe() override { ++journal->destroyed; }

    static int UniqueId() { return Game::UniqueIdGenerator::Of<Probe<N>>(); }
    int ID() const override { return UniqueId(); }
    int Priority() const override { return priority; }
    bool NeedLateUpdate() const override { return needLate; }
    bool NeedFixedUpdate() const override { return needFixed; }

    void OnComponentAttach() override {
        EntityComponentBase::OnComponentAttach();
        journal->Add(name + ".attach");
    }
    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        journal->Add(name + ".detach");
    }
    void OnEntityUpdate(float, float) override {
        journal->Add(name + ".update");
        // The line is logged before the hook runs, so whatever the hook causes is listed after it,
        // as in "a.update", "b.detach". The test guards against an empty std::function, which
        // would throw when called.
        if (onUpdate) onUpdate();
    }
    void OnEntityLateUpdate(float, float) override { journal->Add(name + ".late"); }
    void OnEntityFixedUpdate(float, float) override {
        journal->Add(name + ".fixed");
        if (onFixed) onFixed();
    }

    Journal* journal;
    std::string name;
    int priority = Game::Entity::EntityComponentPriority::Common;
    bool needLate = false;
    bool needFixed = false;
    std::function<void()> onUpdate;
    std::function<void()> onFixed;
};

class TestEntity : public Game::Entity::GameEntityLogic {};

// A launch scene with the framework object (event component and Framework, started), and one
// shown entity.
class EntityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Launch");
        auto* root = engine::GameObject::Create("Framework");
        events = root->AddComponent<fw::EventComponent>();
        framework = root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(1.0f / 60.0f); // Framework::Start fetches the handles
        entity = MakeEntity("Car01");
    }
    // TearDown runs before the fixture's members are destroyed, so a probe that dies in this reset
    // still finds the journal alive.
    void TearDown() override { engine::Runtime::Reset(); }

    // Each call makes its own group object as the parent. OnShow has to follow OnInit here,
    // because an entity that is not shown refuses components.
    static TestEntity* MakeEntity(const char* name) {
        auto* group = engine::GameObject::Create("Entity Group");
        auto* object = engine::GameObject::Create(name, group->transform());
        auto* logic = object->AddComponent<TestEntity>();
        logic->OnInit({});
        logic->OnShow({});
        return logic;
    }

    // What the framework does for a shown entity each frame.
    void Update() { entity->OnUpdate(0.02f, 0.02f); }

    bool InLateSet() const { return framework->ContainsLateUpdateEntity(entity); }
    bool InFixedSet() const { return framework->ContainsFixedUpdateEntity(entity); }

    Journal journal;
    fw::EventComponent* events = nullptr;
    Game::Framework* framework = nullptr;
    TestEntity* entity = nullptr;
};

} // namespace entity_test
