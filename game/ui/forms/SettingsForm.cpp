/*
 * Shows the player's settings and changes them one press at a time. OnInit ties the setting
 * buttons to methods that read the current value from PlayerSettingsSystem, work out the next one,
 * pass it to the store and then call Refresh, which reads the store again. The form keeps no
 * values of its own, so the two cannot drift apart. Without a store, a press changes nothing and
 * the defaults are shown.
 */
#include "game/ui/forms/SettingsForm.h"

#include "game/data/PlayerSettingsSystem.h"
#include "game/quality/QualitySystem.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Game::UI {

namespace {

using GameSystem::PlayerSettingsSystem;

// Without a quality system the count falls back to three, the one count for which QualityText has
// names.
int QualityLevelCount() {
    const auto* quality = Quality::QualitySystem::Get();
    return quality ? static_cast<int>(quality->Configs().size()) : 3;
}

// An empty button reference is skipped, so a layout without that button still works.
void OnClick(const engine::Ref<ui::Button>& button, std::function<void()> action) {
    if (ui::Button* b = button.get()) b->onClick.AddListener(std::move(action));
}

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.get()) t->SetText(value);
}

} // namespace

// The listening flag is left out on purpose of copying: the handlers capture `this`, so a copy
// starts with false and attaches its own in OnInit.
SettingsForm::SettingsForm(const SettingsForm& other)
    : FormLogic(other), musicDownButton(other.musicDownButton), musicUpButton(other.musicUpButton),
      musicValueText(other.musicValueText), musicBar(other.musicBar),
      effectsDownButton(other.effectsDownButton), effectsUpButton(other.effectsUpButton),
      effectsValueText(other.effectsValueText), effectsBar(other.effectsBar),
      vibrationButton(other.vibrationButton), vibrationValueText(other.vibrationValueText),
      qualityButton(other.qualityButton), qualityValueText(other.qualityValueText),
      offsetDownButton(other.offsetDownButton), offsetUpButton(other.offsetUpButton),
      offsetValueText(other.offsetValueText), closeButton(other.closeButton) {}

// Rounds to the nearest percent instead of cutting off, so 0.296 gives "30%" and not "29%". The
// clamp comes first, so 1.2 gives "100%".
std::string SettingsForm::VolumeText(float volume) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f))) + "%";
}

std::string SettingsForm::QualityText(int choice, int levelCount) {
    // A level beyond the current list also reads as AUTO, for example choice 4 when there are
    // three levels; this check also keeps the index into the names below in range.
    if (choice < 0 || choice >= levelCount) return "AUTO";
    if (levelCount == 3) {
        static const char* const names[] = {"HIGH", "MEDIUM", "LOW"};
        return names[choice];
    }
    return "LEVEL " + std::to_string(choice + 1);
}

// With three levels, presses lead from automatic to 0, 1, 2 and back to automatic. A choice past
// the end goes back to automatic too, and with no levels it stays there. A negative choice counts
// as automatic.
int SettingsForm::NextQuality(int choice, int levelCount) {
    if (choice < 0) return levelCount > 0 ? 0 : PlayerSettings::QualityAuto;
    return choice + 1 < levelCount ? choice + 1 : PlayerSettings::QualityAuto;
}

// The number brings its own minus sign, so only a plus has to be added, and zero gets neither.
std::string SettingsForm::OffsetText(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " MS"; }

// Rounds to whole tenths before stepping, so float errors don't pile up over many presses. From
// 0.34 one step up: 3.4 rounds to 3, plus 1 is 4, giving 0.4. At 1.0 a step up gives 1.1, which is
// clamped back to 1.
float SettingsForm::StepVolume(float volume, int steps) {
    const float tenths = std::round(volume / VolumeStep) + static_cast<float>(steps);
    return std::clamp(tenths * VolumeStep, 0.0f, 1.0f);
}

void SettingsForm::ChangeMusic(int steps) {
    if (auto* settings = PlayerSettingsSystem::Get())
        settings->SetMusicVolume(StepVolume(settings->Settings().musicVolume, steps));
    Refresh();
}

void SettingsForm::ChangeEffects(int steps) {
    if (auto* settings = PlayerSettingsSystem::Get())
        settings->SetEffectsVolume(StepVolume(settings->Settings().effectsVolume, steps));
    Refresh();
}

void SettingsForm::ToggleVibration() {
    if (auto* settings = PlayerSettingsSystem::Get()) settings->SetVibration(!settings->Settings().vibration);
    Refresh();
}

void SettingsForm::CycleQuality() {
    if (auto* settings = PlayerSettingsSystem::Get())
        settings->SetQuality(NextQuality(settings->Settings().quality, QualityLevelCount()));
    Refresh();
}

// No range is applied to the sum here; Refresh then shows whatever value the store holds.
void SettingsForm::ChangeOffset(int steps) {
    if (auto* settings = PlayerSettingsSystem::Get())
        settings->SetShiftTimingOffsetMs(settings->Settings().shiftTimingOffsetMs + steps * OffsetStepMs);
    Refresh();
}

void SettingsForm::Refresh() {
    const auto* store = PlayerSettingsSystem::Get();
    const PlayerSettings s = store ? store->Settings() : PlayerSettings{};
    SetText(musicValueText, VolumeText(s.musicVolume));
    SetText(effectsValueText, VolumeText(s.effectsVolume));
    // The bars take the stored fraction as it is, while the texts show it clamped and rounded.
    if (ui::Image* bar = musicBar.get()) bar->SetFillAmount(s.musicVolume);
    if (ui::Image* bar = effectsBar.get()) bar->SetFillAmount(s.effectsVolume);
    SetText(vibrationValueText, s.vibration ? "ON" : "OFF");
    SetText(qualityValueText, QualityText(s.quality, QualityLevelCount()));
    SetText(offsetValueText, OffsetText(s.shiftTimingOffsetMs));
}

void SettingsForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    // A second set of listeners would make one press move a volume by two steps and switch
    // vibration there and back.
    if (listening) return;
    listening = true;
    OnClick(musicDownButton, [this] { ChangeMusic(-1); });
    OnClick(musicUpButton, [this] { ChangeMusic(1); });
    OnClick(effectsDownButton, [this] { ChangeEffects(-1); });
    OnClick(effectsUpButton, [this] { ChangeEffects(1); });
    OnClick(vibrationButton, [this] { ToggleVibration(); });
    OnClick(qualityButton, [this] { CycleQuality(); });
    OnClick(offsetDownButton, [this] { ChangeOffset(-1); });
    OnClick(offsetUpButton, [this] { ChangeOffset(1); });
    OnClick(closeButton, [this] { CloseSelf(); });
}

void SettingsForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    // The values may have changed since the last open, so they are read anew each time.
    Refresh();
}

void SettingsForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("musicDownButton", musicDownButton);
    visitor.Field("musicUpButton", musicUpButton);
    visitor.Field("musicValueText", musicValueText);
    visitor.Field("musicBar", musicBar);
    visitor.Field("effectsDownButton", effectsDownButton);
    visitor.Field("effectsUpButton", effectsUpButton);
    visitor.Field("effectsValueText", effectsValueText);
    visitor.Field("effectsBar", effectsBar);
    visitor.Field("vibrationButton", vibrationButton);
    visitor.Field("vibrationValueText", vibrationValueText);
    visitor.Field("qualityButton", qualityButton);
    visitor.Field("qualityValueText", qualityValueText);
    visitor.Field("offsetDownButton", offsetDownButton);
    visitor.Field("offsetUpButton", offsetUpButton);
    visitor.Field("offsetValueText", offsetValueText);
    visitor.Field("closeButton", closeButton);
}

} // namespace Game::UI
