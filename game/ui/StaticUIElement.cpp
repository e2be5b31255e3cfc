/*
 * Gives form elements do-nothing defaults for their lifecycle hooks, so a subclass overrides just
 * what it needs; init alone does work, storing the transform.
 */
#include "game/ui/StaticUIElement.h"

namespace Game::UI {

StaticUIElement::~StaticUIElement() = default;

void StaticUIElement::OnInit(const fw::UserData& /*userData*/) { cacheTransform = transform(); }

void StaticUIElement::OnOpen(const fw::UserData& /*userData*/) {}

void StaticUIElement::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void StaticUIElement::OnClose() {}

void StaticUIElement::OnDepthChanged(int /*sortingOrder*/) {}

} // namespace Game::UI
