/*
 * Keeps the graphic's mesh empty by clearing the vertex helper.
 */
#include "game/ui/widgets/EmptyButton.h"

#include "platform/ui/UIVertex.h"

namespace Game::UI {

void EmptyButton::OnPopulateMesh(ui::VertexHelper& vh) { vh.Clear(); }

} // namespace Game::UI
