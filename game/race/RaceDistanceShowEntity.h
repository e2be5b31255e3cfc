#pragma once

#include "game/entity/GameEntityLogic.h"
#include "platform/engine/Ref.h"

namespace engine {
class FieldVisitor;
}
namespace ui {
class TextMesh;
}

namespace Game::Race {

// The floating distance sign that the race evaluation shows (template "Race/Settle01", entity group
// "Race") and places where the car came to rest, with the distance in whole metres as its text.
class RaceDistanceShowEntity final : public Entity::GameEntityLogic {
public:
    // Template path of the sign under the entity folder, and the group it is shown in.
    static constexpr const char* TemplateName = "Race/Settle01";
    static constexpr const char* GroupName = "Race";

    ui::TextMesh* DistanceShowText() const;
    // For code that assembles a sign without a template (tests, tools).
    void SetDistanceShowText(ui::TextMesh* text);

    // Fields: "distanceShowText".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<ui::TextMesh> distanceShowText;
};

} // namespace Game::Race
