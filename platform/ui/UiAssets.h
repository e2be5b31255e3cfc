#pragma once

namespace ui {

// Registers the UI's component types under their class names ("Canvas", "Image", "Text", ...)
// and its asset loaders: ".sprite" (a rectangle of a PNG atlas) and ".ttf" / ".otf" / ".ttc"
// fonts (given the default CJK face as a fallback when they lack CJK characters). Idempotent.
//
// A ".sprite" file:
//     {"texture": "Assets/Game/UI/Sprites/Widgets.png", "rect": [x, y, width, height],
//      "border": [left, bottom, right, top], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// with pixels counted from the atlas's bottom-left corner; "border" and after are optional.
// The texture loads through the ".png" loader the renderer registers.
void RegisterUiTypes();

} // namespace ui
