/*
 * Runs the home screen: each upgrade button shows its level and price, checks and takes the coins,
 * raises the level and announces it, while the form decides on opening whether the buttons appear
 * at all. A click goes through freshData, the coin check and the payment, and only then into
 * Upgrade, which stores the new level, fires OnPlayerUpgrade and redraws. The coins are shared, so
 * the open buttons listen for that event and redraw when another one has spent some. Levels and
 * coins live in GameDataSystem; the numbers kept on a button are a copy that freshData renews.
 */
#include "game/ui/forms/HomeForm.h"

#include "game/core/Framework.h"
#include "game/data/GameDataSystem.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/entity/OnPlayerUpgrade.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/GameEventSubscription.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/SettingsForm.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace Game::UI {

namespace {

using GameSystem::GameDataSystem;

// The price of the next level and whether there is one, from the table rows of `level` and the
// level after it.
template <class Table>
void ReadPrice(int level, int& cost, bool& isMax) {
    const auto& rows = Table::valueDic;
    // With rows 1 to 3, level 2 gives the price on row 2 and isMax false. Level 3 gives the price
    // on row 3 but isMax true, as there is no row 4. A level without a row gives price 0 and isMax
    // true, so callers must test isMax before they trust the price; otherwise 0 would pass as
    // free.
    const auto row = rows.find(level);
    isMax = row == rows.end() || rows.find(level + 1) == rows.end();
    cost = row == rows.end() ? 0 : row->second.UpgradeCost();
}

} // namespace

// The subscription state and clickAttached are left out on purpose: a copy starts with both flags
// false and attaches a listener bound to itself, not to the source button.
UpgradeButton::UpgradeButton(const UpgradeButton& other)
    : StaticUIElement(other), upgradeButton(other.upgradeButton), upgradeCost(other.upgradeCost),
      levelShow(other.levelShow), upgradeType(other.upgradeType), upgradeFx(other.upgradeFx),
      blackMask(other.blackMask), currentUpgradeCost(other.currentUpgradeCost),
      currentLevel(other.currentLevel), isMaxLevel(other.isMaxLevel) {}

void UpgradeButton::OnInit(const fw::UserData& userData) {
    StaticUIElement::OnInit(userData);
    // Guards against a repeated OnInit. A second listener would make one tap buy two levels.
    if (ui::Button* button = upgradeButton.get(); button && !clickAttached) {
        clickAttached = true;
        button->onClick.AddListener([this] { OnClickUpgradeButton(); });
    }
    freshPanel();
}

void UpgradeButton::OnOpen(const fw::UserData& userData) {
    StaticUIElement::OnOpen(userData);
    // While closed the button hears no upgrade events, so the level, price and mask are read anew
    // before it is shown.
    freshPanel();
    SetGameEventSubscription(true, subscribed, GameEvent::OnPlayerUpgrade::UniqueId(),
                             fw::GameEventHandler::Bind<&UpgradeButton::OnUpgrade>(this));
}

void UpgradeButton::OnClose() {
    StaticUIElement::OnClose();
    // Names the same method and object as OnOpen, so that it is this button's own handler that is
    // taken off.
    SetGameEventSubscription(false, subscribed, GameEvent::OnPlayerUpgrade::UniqueId(),
                             fw::GameEventHandler::Bind<&UpgradeButton::OnUpgrade>(this));
}

void UpgradeButton::OnDepthChanged(int sortingOrder) {
    StaticUIElement::OnDepthChanged(sortingOrder);
    engine::ParticleSystem* fx = upgradeFx.get();
    if (!fx) return;
    // The effect draws just above its own form.
    std::vector<engine::ParticleSystemRenderer*> renderers;
    // An effect can consist of several particle systems, so each renderer found below its object
    // is moved. For a form at order 100 they all go to 101.
    fx->gameObject()->GetComponentsInChildren(renderers, true);
    for (auto* renderer : renderers)
        renderer->sortingOrder = sortingOrder + 1;
}

// Copies level, price and top-level flag for this button's upgrade type. Without game data the
// fields keep their previous values, so callers check for the data themselves.
void UpgradeButton::freshData() {
    auto* data = GameDataSystem::Get();
    if (!data) return;
    switch (upgradeType) {
    case UpgradeType::Power:
        currentLevel = data->PowerLevel();
        ReadPrice<Table::PowerUpgradeTable>(currentLevel, currentUpgradeCost, isMaxLevel);
        break;
    case UpgradeType::Gold:
        currentLevel = data->GoldLevel();
        ReadPrice<Table::GoldUpgradeTable>(currentLevel, currentUpgradeCost, isMaxLevel);
        break;
    case UpgradeType::Boost:
        currentLevel = data->BoostLevel();
        ReadPrice<Table::BoostUpgradeTable>(currentLevel, currentUpgradeCost, isMaxLevel);
        break;
    }
}

void UpgradeButton::freshPanel() {
    freshData();
    auto* data = GameDataSystem::Get();
    if (ui::Text* level = levelShow.get()) level->SetText("LEVEL " + std::to_string(currentLevel));
    if (ui::Text* cost = upgradeCost.get())
        cost->SetText(isMaxLevel ? "MAX" : std::to_string(currentUpgradeCost));
    // Uses the same comparison as the click: with a price of 50, 50 coins leave the button
    // unmasked and 49 mask it. Missing game data masks it too.
    if (ui::Image* mask = blackMask.get())
        mask->SetEnabled(isMaxLevel || !data || data->CoinNum() < currentUpgradeCost);
}

void UpgradeButton::OnClickUpgradeButton() {
    auto* data = GameDataSystem::Get();
    if (!data) return;
    // The table's last level has nothing to buy: the level setters would keep the level where it
    // is, so paying here would take the coins for nothing.
    freshData();
    if (isMaxLevel || data->CoinNum() < currentUpgradeCost) return;
    // With 200 coins, level 3 and a price of 120, 80 coins remain and the report gets level 4 and
    // 80 coins. The report has to come before Upgrade, whose redraw already moves currentLevel to
    // 4; afterwards currentLevel + 1 would give 5.
    data->CoinNum(data->CoinNum() - currentUpgradeCost);
    if (auto* report = Report::ReportEventSystem::Get())
        report->ReportUpgrade(currentLevel + 1, data->CoinNum(), upgradeType);
    Upgrade();
}

// Neither checks nor takes coins, so a caller must have done both. The new level is counted from
// the stored one, not from the button's copy.
void UpgradeButton::Upgrade() {
    auto* data = GameDataSystem::Get();
    if (!data) return;
    switch (upgradeType) {
    case UpgradeType::Power:
        data->PowerLevel(data->PowerLevel() + 1);
        break;
    case UpgradeType::Gold:
        data->GoldLevel(data->GoldLevel() + 1);
        break;
    case UpgradeType::Boost:
        data->BoostLevel(data->BoostLevel() + 1);
        break;
    }
    if (auto* events = Framework::EventComponent()) events->Fire(this, GameEvent::OnPlayerUpgrade::Create());
    if (engine::ParticleSystem* fx = upgradeFx.get()) fx->Play(true);
    // Redraws this button directly, so its own display does not depend on an event component being
    // there.
    freshPanel();
}

void UpgradeButton::OnUpgrade(const void*, fw::GameEventArgs&) { freshPanel(); }

// Level, price and the top-level flag are not visited, because freshData derives them from the
// player's data and the tables.
void UpgradeButton::Visit(engine::FieldVisitor& visitor) {
    StaticUIElement::Visit(visitor);
    visitor.Field("upgradeButton", upgradeButton);
    visitor.Field("upgradeCost", upgradeCost);
    visitor.Field("levelShow", levelShow);
    visitor.Field("upgradeType", upgradeType);
    visitor.Field("upgradeFx", upgradeFx);
    visitor.Field("blackMask", blackMask);
}

void HomeForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    // The flag keeps a repeated OnInit from adding a second listener to the gear button.
    if (ui::Button* button = settingsButton.get(); button && !settingsClickAttached) {
        settingsClickAttached = true;
        button->onClick.AddListener([this] { OpenSettings(); });
    }
}

void HomeForm::OpenSettings() {
    if (!UIUtility::IsFormOpenedOrOpening(SettingsForm::UniqueId()))
        UIUtility::OpenForm(SettingsForm::UniqueId());
}

void HomeForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    auto* data = GameSystem::GameDataSystem::Get();
    // Decided on each opening, so the buttons appear on the first opening after the first race is
    // over. Without game data they stay hidden.
    const bool show = data && !data->IsFirstRace();
    for (auto& button : upgradeButtons)
        if (UpgradeButton* b = button.get()) b->gameObject()->SetActive(show);
}

void HomeForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("upgradeButtons", upgradeButtons);
    visitor.Field("settingsButton", settingsButton);
}

} // namespace Game::UI
