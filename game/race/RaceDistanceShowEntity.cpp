/*
 * Keeps the sign's text mesh in a reference that Visit exposes as a named field, so the evaluation
 * can write the distance into it.
 */
#include "game/race/RaceDistanceShowEntity.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/TextMesh.h"

namespace Game::Race {

ui::TextMesh* RaceDistanceShowEntity::DistanceShowText() const { return distanceShowText.get(); }

void RaceDistanceShowEntity::SetDistanceShowText(ui::TextMesh* text) { distanceShowText = text; }

void RaceDistanceShowEntity::Visit(engine::FieldVisitor& visitor) {
    GameEntityLogic::Visit(visitor);
    visitor.Field("distanceShowText", distanceShowText);
}

} // namespace Game::Race
