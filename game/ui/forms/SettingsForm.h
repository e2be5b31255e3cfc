#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

#include <string>

namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

namespace Game::UI {

// The settings panel, opened from the home screen's gear button: music and effects volumes (steps of
// a tenth), vibration on shifts, the quality (automatic or a fixed level) and the shift-timing
// offset (steps of 10 ms). Every press goes straight to the settings store, which applies it and
// writes the file; the panel shows what the store holds.
class SettingsForm final : public FormLogic<SettingsForm> {
public:
    static constexpr int FormDepth = UiDepth::Highest;
    static constexpr float VolumeStep = 0.1f;
    static constexpr int OffsetStepMs = 10;

    engine::Ref<ui::Button> musicDownButton, musicUpButton;
    engine::Ref<ui::Text> musicValueText;
    engine::Ref<ui::Image> musicBar;
    engine::Ref<ui::Button> effectsDownButton, effectsUpButton;
    engine::Ref<ui::Text> effectsValueText;
    engine::Ref<ui::Image> effectsBar;
    engine::Ref<ui::Button> vibrationButton;
    engine::Ref<ui::Text> vibrationValueText;
    engine::Ref<ui::Button> qualityButton;
    engine::Ref<ui::Text> qualityValueText;
    engine::Ref<ui::Button> offsetDownButton, offsetUpButton;
    engine::Ref<ui::Text> offsetValueText;
    engine::Ref<ui::Button> closeButton;

    SettingsForm() = default;
    SettingsForm(const SettingsForm& other);

    // "80%".
    static std::string VolumeText(float volume);
    // "AUTO", or the level's name: with three levels "HIGH", "MEDIUM", "LOW", otherwise "LEVEL n"
    // (from 1).
    static std::string QualityText(int choice, int levelCount);
    // The choice after `choice` on a press: AUTO, then each level from the richest, then AUTO again.
    static int NextQuality(int choice, int levelCount);
    // "+40 MS", "0 MS", "-20 MS".
    static std::string OffsetText(int ms);
    // A volume one step up or down, on the tenths grid and within 0 … 1.
    static float StepVolume(float volume, int steps);

    // The buttons' actions (what a tap does).
    void ChangeMusic(int steps);
    void ChangeEffects(int steps);
    void ToggleVibration();
    void CycleQuality();
    void ChangeOffset(int steps);
    // The texts and bars from the settings store.
    void Refresh();

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool listening = false;
};

} // namespace Game::UI
