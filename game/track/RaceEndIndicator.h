#pragma once

#include "game/level/SceneElement.h"
#include "game/util/RangeFloat.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
}
namespace ui {
class TextMesh;
}

namespace Game::Level {

// The sign at the race end: its text and arrow fade in with the main camera's distance (invisible
// within disappearDistance.min, fully visible beyond .max) and it turns about the vertical axis to
// face the camera, keeping its own X and Z rotation. Does nothing while there is no main camera.
class RaceEndIndicator final : public SceneElement {
public:
    RaceEndIndicator() = default;
    RaceEndIndicator(const RaceEndIndicator&) = default;

    const Utility::RangeFloat& DisappearDistance() const { return disappearDistance; }
    ui::TextMesh* Text() const;
    engine::MeshRenderer* Arrow() const;

    // The alpha at distance d from the camera for a fade between min and max (m); a range with
    // max <= min is a step at min.
    static float FadeAlpha(float distance, const Utility::RangeFloat& range);

    // Fields: "disappearDistance", "text", "arrow".
    void Visit(engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    // World distances from the camera, m.
    Utility::RangeFloat disappearDistance{8.0f, 30.0f};
    engine::Ref<ui::TextMesh> text;
    // Drawn with its own copy of its material, whose colour takes the alpha.
    engine::Ref<engine::MeshRenderer> arrow;
};

} // namespace Game::Level
