#pragma once

#include "game/data/UpgradeType.h"
#include "game/ui/FormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UiDepth.h"
#include "platform/app/GameEventHandler.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
}
namespace fw {
class GameEventArgs;
}
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

namespace Game::UI {

// One upgrade button of the home screen: shows the level the player has of its upgrade and the
// price of the next one, masks itself while the player cannot pay, and buys a level when clicked.
// At the top level of its table (no row after the current one) it shows "MAX", stays masked and a
// click takes nothing.
class UpgradeButton final : public StaticUIElement {
public:
    engine::Ref<ui::Button> upgradeButton;
    engine::Ref<ui::Text> upgradeCost;
    engine::Ref<ui::Text> levelShow;
    UpgradeType upgradeType = UpgradeType::Power;
    engine::Ref<engine::ParticleSystem> upgradeFx;
    engine::Ref<ui::Image> blackMask;
    // Coins for the next level: the price on the table row of the current level.
    int currentUpgradeCost = 0;
    int currentLevel = 0;
    // True when the table has no row above the current level (nothing left to buy).
    bool isMaxLevel = false;

    UpgradeButton() = default;
    UpgradeButton(const UpgradeButton& other);

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void OnClose() override;
    void OnDepthChanged(int sortingOrder) override;

    void OnClickUpgradeButton();
    void Upgrade();
    void freshData();
    void freshPanel();
    void OnUpgrade(const void* sender, fw::GameEventArgs& args);

    void Visit(engine::FieldVisitor& visitor) override;

private:
    fw::GameEventHandler upgradeHandler;
    bool subscribed = false;
    bool clickAttached = false;
};

// The screen between races: the three upgrade buttons, hidden on the player's first race, and the
// gear button that opens the settings panel.
class HomeForm final : public FormLogic<HomeForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;

    std::vector<engine::Ref<UpgradeButton>> upgradeButtons;
    engine::Ref<ui::Button> settingsButton;

    HomeForm() = default;
    HomeForm(const HomeForm& other)
        : FormLogic(other), upgradeButtons(other.upgradeButtons), settingsButton(other.settingsButton) {}

    // Opens the settings panel unless it is open or opening.
    void OpenSettings();

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool settingsClickAttached = false;
};

} // namespace Game::UI
