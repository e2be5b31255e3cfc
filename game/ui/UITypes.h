#pragma once

namespace Game::UI {

// Registers the type names that form templates use for this module's components (the form
// object, the forms and the widgets). Called once at start-up, before any form template loads;
// calling it again is harmless.
void RegisterUITypes();

} // namespace Game::UI
