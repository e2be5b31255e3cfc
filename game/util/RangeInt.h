#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Utility {

// An inclusive range of integers; ExtensionUtility::Random draws from it with both ends included.
struct RangeInt {
    int min = 0;
    int max = 0;

    // The serialised fields "min" and "max".
    void Visit(engine::FieldVisitor& visitor);
};

} // namespace Game::Utility
