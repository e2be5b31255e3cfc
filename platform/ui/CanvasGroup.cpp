/*
 * Limits a group's alpha to the range 0 to 1 when set, and presents its settings by name to a
 * field visitor.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/FieldVisitor.h"

#include <algorithm>

namespace ui {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

void CanvasGroup::Visit(engine::FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

} // namespace ui
