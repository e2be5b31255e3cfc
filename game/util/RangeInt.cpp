/*
 * Ties both ends of the range to their serialised field names.
 */
#include "game/util/RangeInt.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Utility {

void RangeInt::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("min", min);
    visitor.Field("max", max);
}

} // namespace Game::Utility
