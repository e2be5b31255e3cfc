/*
 * Gives tests a running launch scene whose assets are files they write themselves. SetUp resets
 * the engine, installs the task scheduler, points the asset root at a new folder, builds the scene
 * and runs one frame. TearDown goes the other way and keeps the folder until the objects and the
 * loaded assets are gone. A test calls Write to place an asset, starts a load, runs frames and
 * then looks at the components or at Logged.
 */
#pragma once

#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/entity/CustomEntityComponent.h"
#include "platform/app/EventComponent.h"
#include "platform/app/LogCapture.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/ResourceComponent.h"
#include "platform/app/SceneComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/task/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace GameTest {

// The launch scene with the framework's components (event, resource, scene, the game's entity
// component), Framework and SystemEntry, all started, over a content root of the test's own in a
// temporary folder. Frames run with a fixed time.
class LaunchFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Runtime::Reset();
        task::Scheduler::Install();
        // The clock's tick count goes into the name, so tests run one after another get folders of
        // their own and do not see each other's files.
        root = std::filesystem::temp_directory_path() /
               ("gr_launch_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root / "Game");
        asset::AssetPath::SetRoot(root.string());
        asset::AssetDatabase::UnloadAll();
        engine::Scene* launch = engine::Scene::Create("Launch");
        frameworkObject = engine::GameObject::Create("Framework", launch);
        events = frameworkObject->AddComponent<fw::EventComponent>();
        resources = frameworkObject->AddComponent<fw::ResourceComponent>();
        scenes = frameworkObject->AddComponent<fw::SceneComponent>();
        entities = frameworkObject->AddComponent<Game::Entity::CustomEntityComponent>();
        framework = frameworkObject->AddComponent<Game::Framework>();
        engine::GameObject::Create("SystemEntry", launch)->AddComponent<Game::SystemEntry>();
        RunFrame(); // Framework::Start opens the handles
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        std::filesystem::remove_all(root);
    }

    void RunFrame() { engine::PlayerLoop::RunFrame(kFrame); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            RunFrame();
    }
    // Runs frames until `done` holds, at most `limit`; the number run.
    template <class Done>
    int RunUntil(Done done, int limit = 20) {
        // The condition is checked before a frame is run, so a result of 0 means it already held.
        // A result equal to `limit` does not tell whether it holds now, so callers check it again.
        int n = 0;
        while (!done() && n < limit) {
            RunFrame();
            ++n;
        }
        return n;
    }
    void Write(const std::string& assetPath, const std::string& text) {
        // Cuts the seven characters of "Assets/": "Assets/Game/Setting/Speed.asset" becomes
        // Game/Setting/Speed.asset below the root. The prefix itself is not checked, and substr
        // throws for a path shorter than seven characters.
        const auto file = root / assetPath.substr(7);
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed when the statement ends and a load
        // started next finds the whole text.
        std::ofstream(file, std::ios::binary) << text;
    }
    bool Logged(const std::string& part) const {
        const auto texts = log.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }

    std::filesystem::path root;
    // Being a member, it exists before SetUp runs, so Logged also finds lines written while the
    // scene was starting.
    fw::LogCapture log;
    engine::GameObject* frameworkObject = nullptr;
    fw::EventComponent* events = nullptr;
    fw::ResourceComponent* resources = nullptr;
    fw::SceneComponent* scenes = nullptr;
    Game::Entity::CustomEntityComponent* entities = nullptr;
    Game::Framework* framework = nullptr;
};

} // namespace GameTest
