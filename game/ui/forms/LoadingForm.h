#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

#include <string>

namespace ui {
class Text;
}

namespace Game::UI {

// The percentage shown while a level loads; the level load drives it.
class LoadingForm final : public FormLogic<LoadingForm> {
public:
    static constexpr int FormDepth = UiDepth::Loading;

    engine::Ref<ui::Text> progressText;
    // The percentage shown, 0 ... 100.
    int currentProgress = 0;

    // "{0:00}%": at least two digits, so 5 shows as "05%".
    static std::string FormatProgress(int percent);

    // Shows `p` (clamped to 0 ... 100) at once for `duration` <= 0, otherwise counts from the value
    // shown to `p` over `duration` seconds; a new call stops a running count and starts from the
    // value it reached.
    void UpdateProgress(int p, float duration);

    void OnOpen(const fw::UserData& userData) override;
    // Stops a running count: it must not touch the form after it closed.
    void OnClose(bool isShutdown, const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    void Show(int percent);
};

} // namespace Game::UI
