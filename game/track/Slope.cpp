#include "game/track/Slope.h"

#include "game/car/setting/SlopeSetting.h"
#include "platform/engine/FieldVisitor.h"

namespace Game::Level {

Slope::Slope() = default;
Slope::Slope(const Slope& other) = default;

Slope::~Slope() {
    if (current == this) current = nullptr;
}

void Slope::Visit(engine::FieldVisitor& v) {
    v.Field("slopeSetting", slopeSetting);
    v.Field("slopeEndY", slopeEndY);
}

void Slope::OnSceneLoadComplete() { current = this; }

void Slope::OnSceneUnLoad() {
    if (current == this) current = nullptr;
}

// The car's slope components read the current slope every step: a destroyed one must not stay.
void Slope::OnDestroy() {
    if (current == this) current = nullptr;
}

} // namespace Game::Level
