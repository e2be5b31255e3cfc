#pragma once

#include "game/ui/CustomUIFormHelper.h"
#include "game/ui/FormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/EventComponent.h"
#include "platform/app/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/task/Scheduler.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/support/InCodeTemplateLoader.h"

#include <memory>
#include <string>

namespace GameTest {

// A launch scene with the framework's event and UI components (groups "1" … "7", the game's form
// helper, a template loader over templates made in code) and a started UISystem.
class UIFixture : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        task::Scheduler::Install();
        events = frameworkObject->AddComponent<fw::EventComponent>();
        ui = frameworkObject->AddComponent<fw::UIComponent>();
        ui->SetTemplateLoader(&loader);
        ui->SetUIFormHelper(std::make_unique<Game::UI::CustomUIFormHelper>());
        for (int depth = 1; depth <= Game::UI::UiDepth::MaxDepthValue; ++depth)
            ui->AddUIGroup(std::to_string(depth), depth);
        RunFrame(); // the framework object starts: its handles answer from now on
        system = Game::SystemBase::Create<Game::UI::UISystem>();
    }
    void TearDown() override {
        Game::UI::UIUtility::UnloadGrayMaterial();
        GameCoreFixture::TearDown();
        fw::ComponentRegistry::Clear();
    }

    // An inactive template "<asset>" with a logic of class L (and `elements` element children),
    // registered under the form asset path of `asset`.
    template <class L, class E = Game::UI::StaticUIElement>
    L* AddTemplate(const std::string& asset, int elements = 0) {
        auto* object = engine::GameObject::Create(asset, launch);
        object->SetActive(false);
        auto* logic = object->AddComponent<L>();
        if constexpr (std::is_base_of_v<Game::UI::GameUIFormLogic, L>) {
            for (int i = 0; i < elements; ++i) {
                auto* child = engine::GameObject::Create("Element" + std::to_string(i), object->transform());
                logic->allStaticElements.emplace_back(child->template AddComponent<E>());
            }
        }
        loader.Add("Assets/Game/UI/Form/" + asset + ".prefab", object);
        return logic;
    }

    TestSupport::InCodeTemplateLoader loader;
    fw::EventComponent* events = nullptr;
    fw::UIComponent* ui = nullptr;
    Game::UI::UISystem* system = nullptr;
};

} // namespace GameTest
