#pragma once

#include "platform/ui/Graphic.h"

namespace Game::UI {

// An invisible clickable area: a graphic that receives pointer events like any other but builds
// an empty mesh, so it draws nothing.
class EmptyButton final : public ui::Graphic {
public:
    EmptyButton() = default;
    EmptyButton(const EmptyButton& other) : ui::Graphic(other) {}

protected:
    void OnPopulateMesh(ui::VertexHelper& vh) override;
};

} // namespace Game::UI
