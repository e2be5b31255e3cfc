#pragma once

#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameTest {

// What the probe systems and entities did, in order: "<class>.<event>".
inline std::vector<std::string> journal;

// A launch scene as the game has it: the framework root object and the registry's object, both
// started, so systems can be created and frames run.
class GameCoreFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Runtime::Reset();
        launch = engine::Scene::Create("Launch");
        frameworkObject = engine::GameObject::Create("Framework", launch);
        framework = frameworkObject->AddComponent<Game::Framework>();
        entryObject = engine::GameObject::Create("SystemEntry", launch);
        entry = entryObject->AddComponent<Game::SystemEntry>();
        journal.clear();
    }

    void TearDown() override { engine::Runtime::Reset(); }

    void RunFrame() { engine::PlayerLoop::RunFrame(kFrame); }

    engine::Scene* launch = nullptr;
    engine::GameObject* frameworkObject = nullptr;
    Game::Framework* framework = nullptr;
    engine::GameObject* entryObject = nullptr;
    Game::SystemEntry* entry = nullptr;
};

} // namespace GameTest
