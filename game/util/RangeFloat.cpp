/*
 * Draws through the static generator, so each call advances its shared state; Visit ties both ends
 * to their serialised names.
 */
#include "game/util/RangeFloat.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/math/Random.h"

namespace Game::Utility {

float RangeFloat::RandomValue() const { return math::Random::Range(min, max); }

void RangeFloat::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("min", min);
    visitor.Field("max", max);
}

} // namespace Game::Utility
