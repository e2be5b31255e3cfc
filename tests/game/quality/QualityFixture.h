#pragma once

#include "game/data/GameDataSystem.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/quality/QualitySystem.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderPipelineAsset.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"

#include <memory>
#include <vector>

namespace GameTest {

// The launch scene with the player data store (its save in a scratch folder), the quality setting
// of a new asset, a fresh pipeline asset and a phone-sized screen.
class QualityFixture : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        events = frameworkObject->AddComponent<fw::EventComponent>();
        RunFrame(); // the framework starts: its handles answer from now on
        render::RenderPipelineAsset::SetActive(&pipeline);
        engine::Screen::SetSize(1080, 1920);
        setting = std::make_shared<Game::Quality::QualitySetting>();
        Game::SettingUtility::SetQualitySetting(setting);
    }
    void TearDown() override {
        Game::SettingUtility::SetQualitySetting(nullptr);
        GameCoreFixture::TearDown();
        render::RenderPipelineAsset::SetActive(nullptr);
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    Game::GameSystem::GameDataSystem* Data(int storedLevel = 0) {
        const std::vector<std::uint8_t> key = {'t', 'e', 's', 't'};
        auto* data = Game::SystemBase::Create<Game::GameSystem::GameDataSystem>(folder.File("save.dat"), key);
        data->QualityLevel(storedLevel);
        return data;
    }
    Game::Quality::QualitySystem* Quality() {
        return Game::SystemBase::Create<Game::Quality::QualitySystem>();
    }

    // Frames of `seconds` real time each (scaled by the time scale for the game).
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i)
            engine::PlayerLoop::RunFrame(seconds);
    }

    fw::EventComponent* events = nullptr;
    render::RenderPipelineAsset pipeline;
    std::shared_ptr<Game::Quality::QualitySetting> setting;
    ScratchFolder folder;
};

} // namespace GameTest
