#pragma once

#include "platform/engine/Component.h"

namespace ui {

// Fades and gates a whole subtree: its graphics are drawn with `alpha` times their own (times
// the groups above, unless ignoreParentGroups), selectables below refuse input when not
// interactable, and with blocksRaycasts false nothing below is hit, so pointers reach what lies
// beneath.
class CanvasGroup final : public engine::Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Visit(engine::FieldVisitor& visitor) override;

private:
    float alpha_ = 1.0f;
};

} // namespace ui
