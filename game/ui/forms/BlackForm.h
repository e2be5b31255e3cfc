#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
}

namespace Game::UI {

// The form opened first at start-up and never closed: a full-screen black mask for fades between
// levels, and a full-screen blocker that swallows all input below it. Both start hidden.
class BlackForm final : public FormLogic<BlackForm> {
public:
    static constexpr int FormDepth = UiDepth::Highest;

    engine::Ref<ui::Image> blackImage;
    engine::Ref<engine::GameObject> blockObject;

    // Shows the mask: at once for `duration` <= 0, otherwise fading to opaque black from whatever
    // colour it has over `duration` seconds of real time.
    void ShowBlackMask(float duration);
    // Hides the mask: at once for `duration` <= 0 (its colour stays), otherwise fading to
    // transparent black and hiding it when the fade completes.
    void HideBlackMask(float duration);
    void EnableBlock(bool isEnable);

    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
