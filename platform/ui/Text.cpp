/*
 * Turns a string, a font and layout settings into a graphic's mesh. Setters store a value and mark
 * the vertices dirty; the rebuild runs the text through generator_ and copies the resulting quads
 * out. The font, atlas generation and scale of that build are remembered, so NeedsRebuild can
 * notice changes that came through no setter. Measuring uses a temporary generator and leaves the
 * last build's layout alone.
 */
#include "platform/ui/Text.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace ui {

// The generator and the built values are not copied: builtFont_ starts null, so the copy's first
// NeedsRebuild is true and it builds its own mesh.
Text::Text(const Text& other)
    : Graphic(other), text_(other.text_), font_(other.font_), settings_(other.settings_) {}

void Text::SetText(std::string_view text) {
    // Setting the same text again costs no rebuild, so callers may do it every frame.
    if (text == text_) return;
    text_.assign(text);
    SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    SetVerticesDirty();
}
void Text::SetFontSize(int size) {
    // Sizes below 1 are raised to 1 here and in the two best-fit setters.
    settings_.fontSize = std::max(1, size);
    SetVerticesDirty();
}
void Text::SetLineSpacing(float spacing) {
    settings_.lineSpacing = spacing;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor anchor) {
    settings_.alignment = anchor;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    settings_.horizontalOverflow = mode;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    settings_.verticalOverflow = mode;
    SetVerticesDirty();
}
void Text::SetResizeTextForBestFit(bool v) {
    settings_.resizeTextForBestFit = v;
    SetVerticesDirty();
}
void Text::SetResizeTextMinSize(int size) {
    settings_.resizeTextMinSize = std::max(1, size);
    SetVerticesDirty();
}
void Text::SetResizeTextMaxSize(int size) {
    settings_.resizeTextMaxSize = std::max(1, size);
    SetVerticesDirty();
}

Font* Text::ResolvedFont() const { return font_ ? font_.get() : Font::Default().get(); }

float Text::CanvasScale() const {
    // World-space canvases are seen at any size; their text is rasterised at twice its units.
    const Canvas* unit = canvas();
    if (!unit) return 1.0f;
    // A nested canvas takes its mode and scale from the root.
    const Canvas* root = unit->rootCanvas();
    if (root->renderMode() == RenderMode::WorldSpace) return 2.0f;
    return root->scaleFactor();
}

const engine::Texture* Text::mainTexture() const { return ResolvedFont()->atlas().get(); }
std::shared_ptr<engine::Texture> Text::mainTextureShared() const { return ResolvedFont()->atlas(); }

// Glyph texture coordinates hold only for one font, one atlas generation and one raster scale, so
// a change in any of the three makes the built quads stale.
bool Text::NeedsRebuild() const {
    const Font* font = ResolvedFont();
    return font != builtFont_ || font->atlasGeneration() != builtGeneration_ || CanvasScale() != builtScale_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    Font* font = ResolvedFont();
    const RectTransform* rt = rectTransform();
    const math::Rect r = rt ? rt->rect() : math::Rect::zero;
    // The settings carry a plain font pointer, refreshed before each use because font_ or the
    // default may have changed since.
    settings_.font = font;
    settings_.color = math::Color32::FromColor(color());
    settings_.pixelsPerUnit = CanvasScale();
    settings_.generateQuads = true;
    generator_.Populate(text_, r, settings_);
    // Must follow Populate, which is what requests glyphs from the font.
    font->ApplyAtlas();
    builtFont_ = font;
    // Read after Populate, which can itself reset the atlas; an earlier value would make
    // NeedsRebuild true again straight away.
    builtGeneration_ = font->atlasGeneration();
    builtScale_ = settings_.pixelsPerUnit;
    const VertexHelper& out = generator_.mesh();
    vh.vertices.insert(vh.vertices.end(), out.vertices.begin(), out.vertices.end());
    // Indices are copied unshifted, so they fit only when `vh` arrives without vertices.
    vh.indices.insert(vh.indices.end(), out.indices.begin(), out.indices.end());
}

const TextGenerator& Text::cachedTextGenerator() {
    mesh();
    return generator_;
}

// Measures at fontSize even when best fit is on, as does preferredHeight.
float Text::preferredWidth() {
    settings_.font = ResolvedFont();
    TextGenerator measure;
    return measure.PreferredWidth(text_, settings_);
}

float Text::preferredHeight() {
    settings_.font = ResolvedFont();
    const RectTransform* rt = rectTransform();
    TextGenerator measure;
    // Without a RectTransform the width is 0, and wrapping text then puts each character on its
    // own line.
    return measure.PreferredHeight(text_, rt ? rt->rect().width : 0.0f, settings_);
}

// Hands the visitor the members themselves, so a size written through it skips the setters'
// minimum; Populate applies that minimum again.
void Text::Visit(engine::FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("text", text_);
    v.Field("font", font_);
    v.Field("fontSize", settings_.fontSize);
    v.Field("lineSpacing", settings_.lineSpacing);
    v.Field("alignment", settings_.alignment);
    v.Field("horizontalOverflow", settings_.horizontalOverflow);
    v.Field("verticalOverflow", settings_.verticalOverflow);
    v.Field("resizeTextForBestFit", settings_.resizeTextForBestFit);
    v.Field("resizeTextMinSize", settings_.resizeTextMinSize);
    v.Field("resizeTextMaxSize", settings_.resizeTextMaxSize);
}

} // namespace ui
