#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <string>
#include <vector>

namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui

namespace Game::UI {

// The five-star rating window. Players who give four or five stars are sent to the game's store
// page; any rating, and cancel, close it.
//
// When it opens: once, after the player's third finished race. The count is the saved
// GameDataSystem.TotalRoundNum (races evaluated, raised once per evaluation), so the rule holds
// across restarts of the game and the window never comes back once the count is past 3.
class AppScoreForm final : public FormLogic<AppScoreForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;
    // Finished races after which the window opens (once).
    static constexpr int OpenAfterFinishedRaces = 3;
    static constexpr int StarCount = 5;

    engine::Ref<ui::RectTransform> windowRoot;
    // The five stars, left to right.
    std::vector<engine::Ref<ui::Image>> starImages;
    engine::Ref<ui::Text> submitText;
    engine::Ref<ui::Text> cancelText;
    math::Color deActiveStarColor = math::Color(1, 1, 1, 1);
    math::Color activeStarColor = math::Color(1, 1, 1, 1);
    // The rating chosen, 0 ... 5.
    int currentActiveStarCount = 0;

    AppScoreForm() = default;
    AppScoreForm(const AppScoreForm& other);

    // "market://details?id=" followed by the application's identifier.
    static std::string StoreLink();
    // True when a race evaluation that brought the finished-race count to `totalRoundNum` should
    // open the window: only the third one.
    static bool ShouldOpenAfterRace(int totalRoundNum) { return totalRoundNum == OpenAfterFinishedRaces; }
    // Called by the race evaluation after it counted the race: opens the window when
    // ShouldOpenAfterRace holds for the saved count. Returns whether it asked for the window.
    static bool OpenIfDueAfterRace();

    void SetActiveStarCount(int count);
    // Hands the store link to the platform (which logs it; desktop builds open nothing).
    void OpenStoreLink();
    // Closes the window, first sending a rating above 3 to the store.
    void Submit();
    void Cancel();

    // Needs exactly five stars (a GameLogicException otherwise); wires the stars and both controls.
    void OnInit(const fw::UserData& userData) override;
    // Clears the rating and pops the window in (0.3 s, out-back).
    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool listening = false;
};

} // namespace Game::UI
