#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <vector>

namespace ui {
class Image;
class Text;
} // namespace ui

namespace Game::UI {

// Grays a group of images (through the gray material) and texts (their colours turned to their
// luminance) and restores them.
class UIGrayHandler final : public engine::Behaviour {
public:
    std::vector<engine::Ref<ui::Image>> images;
    std::vector<engine::Ref<ui::Text>> texts;

    const std::vector<engine::Ref<ui::Image>>& Images() const { return images; }
    const std::vector<engine::Ref<ui::Text>>& Texts() const { return texts; }

    // Graying gives each text the gray of its remembered colour (L = 0.299 r + 0.587 g + 0.114 b,
    // with the remembered alpha); restoring gives back the remembered colour.
    void SetGray(bool isGray);

    // Remembers the texts' colours.
    void Awake() override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    std::vector<math::Color> originTextColors;
};

} // namespace Game::UI
