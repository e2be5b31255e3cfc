#pragma once

#include "game/level/SceneElement.h"

#include <memory>

namespace Game::Car::Setting {
class SlopeSetting;
}

namespace Game::Level {

// The long slope of a slope level: its speed rules and the height below which the car rides it.
// Current() is the slope of the loaded level, from its scene's load until its unload (or until the
// slope is destroyed).
class Slope final : public SceneElement {
public:
    Slope();
    Slope(const Slope& other);
    ~Slope() override;

    static Slope* Current() { return current; }

    const std::shared_ptr<const Car::Setting::SlopeSetting>& SlopeSetting() const { return slopeSetting; }
    // World height below which the car is on the slope, m.
    float SlopeEndY() const { return slopeEndY; }

    void OnSceneLoadComplete() override;
    void OnSceneUnLoad() override;
    void OnDestroy() override;
    // Fields "slopeSetting", "slopeEndY".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    static inline Slope* current = nullptr;

    std::shared_ptr<const Car::Setting::SlopeSetting> slopeSetting;
    float slopeEndY = 0.0f;
};

} // namespace Game::Level
