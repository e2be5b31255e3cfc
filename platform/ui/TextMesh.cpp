/*
 * Turns a string into scene geometry on demand: setters store a value and mark the layout dirty,
 * and Rebuild does the work once geometry, local bounds or a quad count is asked for. Rebuild lays
 * the text out in font pixels, shifts the block so the anchor lands on the origin, scales it to
 * world units and caches the result. That cache also depends on the font and its atlas generation,
 * which can change without a setter call.
 */
#include "platform/ui/TextMesh.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Material.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Indices are 16-bit: 65535 / 4 = 16383 quads make 65532 vertices, so the highest index is 65531
// and still fits.
constexpr int kMaxQuads = 65535 / 4;
}

TextMesh::TextMesh() { shadowCastingMode = engine::ShadowCastingMode::Off; }

// Copies the settings only; the cached layout starts empty with dirty_ true, so the copy builds
// its own geometry on first use.
TextMesh::TextMesh(const TextMesh& other)
    : engine::Renderer(other), text_(other.text_), font_(other.font_), fontSize_(other.fontSize_),
      characterSize_(other.characterSize_), anchor_(other.anchor_), alignment_(other.alignment_),
      lineSpacing_(other.lineSpacing_), color_(other.color_) {}

void TextMesh::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}
void TextMesh::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
}
void TextMesh::SetFontSize(int pixels) {
    // Rebuild divides by the font size, so zero and negative sizes become 1.
    fontSize_ = std::max(1, pixels);
    dirty_ = true;
}
void TextMesh::SetCharacterSize(float worldUnitsPerEm) {
    characterSize_ = worldUnitsPerEm;
    dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    dirty_ = true;
}
void TextMesh::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    dirty_ = true;
}
void TextMesh::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    dirty_ = true;
}
void TextMesh::SetColor(const math::Color& color) {
    if (color == color_) return;
    color_ = color;
    dirty_ = true;
}

Font* TextMesh::ResolvedFont() const { return font_ ? font_.get() : Font::Default().get(); }

void TextMesh::Rebuild() {
    Font* font = ResolvedFont();
    // The cached vertices hold atlas coordinates, so a new atlas generation makes them stale even
    // when no setting changed.
    if (!dirty_ && font == builtFont_ && font->atlasGeneration() == builtGeneration_) return;
    dirty_ = false;

    // Lay out in font pixels on a zero-size rectangle: with overflow both ways the block keeps its
    // natural size and the alignment only decides how lines sit against each other.
    TextGenerationSettings s;
    s.font = font;
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.color = math::Color32::FromColor(color_);
    s.alignment = static_cast<TextAnchor>(static_cast<int>(alignment_)); // upper row, line by line
    // Measured with the same generator that then lays it out: its storage is reused, so a read-out
    // that changes every frame (the pointer's speed) allocates nothing.
    const float width = generator_.PreferredWidth(text_, s);
    // Passing the measured width as the rectangle's width gives Center and Right alignment a box
    // to line shorter lines up in.
    generator_.Populate(text_, {0.0f, 0.0f, width, 0.0f}, s);
    font->ApplyAtlas();
    builtFont_ = font;
    // Read after the layout and ApplyAtlas: if either moves the generation on, an earlier reading
    // would force another rebuild on the next call.
    builtGeneration_ = font->atlasGeneration();

    // The block spans x 0 .. width and y from 0 down; the anchor's point of it goes to the origin.
    const math::Rect block = generator_.bounds();
    // TextAnchor counts row by row, so LowerCenter (7) gives h = 1 and v = 2. For a block 200 wide
    // and 80 high with its top at 0, ox = -100 and oy = 80, which lifts the bottom edge from -80
    // to 0.
    const int h = static_cast<int>(anchor_) % 3;
    const int v = static_cast<int>(anchor_) / 3;
    const float ox = -(0.0f + width * 0.5f * static_cast<float>(h));
    const float oy = -(block.yMax() - block.height * 0.5f * static_cast<float>(v));
    // Font pixels to world units: with a font size of 64 and a character size of 1, 128 pixels
    // become 2 units.
    const float k = characterSize_ / static_cast<float>(fontSize_);

    vertices_.clear();
    indices_.clear();
    const auto& mesh = generator_.mesh();
    // Cutting at whole quads keeps both lists in step, four vertices and six indices for each
    // quad.
    const int quads = std::min(kMaxQuads, mesh.currentVertCount() / 4);
    for (int i = 0; i < quads * 4; ++i) {
        const UIVertex& src = mesh.vertices[static_cast<std::size_t>(i)];
        engine::DynamicVertex d;
        d.position = {(src.position.x + ox) * k, (src.position.y + oy) * k, 0.0f};
        d.color = src.color;
        d.uv = src.uv0;
        vertices_.push_back(d);
    }
    for (int i = 0; i < quads * 6; ++i)
        indices_.push_back(static_cast<std::uint16_t>(mesh.indices[static_cast<std::size_t>(i)]));
    localBounds_ = {(block.x + ox) * k, (block.y + oy) * k, block.width * k, block.height * k};
}

const math::Rect& TextMesh::localBounds() {
    Rebuild();
    return localBounds_;
}

int TextMesh::quadCount() {
    Rebuild();
    return static_cast<int>(vertices_.size() / 4);
}

void TextMesh::BuildGeometry(const engine::RenderView&, engine::DynamicGeometrySink& sink) {
    Rebuild();
    if (vertices_.empty()) return;
    engine::DynamicDrawOptions options;
    options.space = engine::GeometrySpace::World;
    // The vertices stay in local space and the matrix goes with the draw, so moving the object
    // needs no rebuild.
    options.localToWorld = transform()->localToWorldMatrix();
    options.sortingOrder = sortingOrder;
    const engine::Material* material = sharedMaterial();
    if (!material) material = ResolvedFont()->sceneMaterial().get();
    sink.Draw(*material, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
              static_cast<int>(indices_.size()), options);
}

// Does not rebuild, being const: after a text change it reports the old block until another call
// lays the text out.
math::Bounds TextMesh::bounds() const {
    // The last laid-out block, transformed; before the first layout, the object's position.
    const math::Matrix4x4 m = transform()->localToWorldMatrix();
    math::Bounds b(m.MultiplyPoint3x4({localBounds_.center().x, localBounds_.center().y, 0.0f}),
                   math::Vector3::zero);
    const math::Vector3 corners[4] = {{localBounds_.xMin(), localBounds_.yMin(), 0.0f},
                                      {localBounds_.xMax(), localBounds_.yMin(), 0.0f},
                                      {localBounds_.xMin(), localBounds_.yMax(), 0.0f},
                                      {localBounds_.xMax(), localBounds_.yMax(), 0.0f}};
    for (const auto& c : corners)
        b.Encapsulate(m.MultiplyPoint3x4(c));
    return b;
}

void TextMesh::Visit(engine::FieldVisitor& v) {
    engine::Renderer::Visit(v);
    v.Field("text", text_);
    v.Field("font", font_);
    v.Field("fontSize", fontSize_);
    v.Field("characterSize", characterSize_);
    v.Field("anchor", anchor_);
    v.Field("alignment", alignment_);
    v.Field("lineSpacing", lineSpacing_);
    v.Field("color", color_);
    // The visitor reaches the fields past the setters, so the layout is marked dirty whether or
    // not a value changed.
    dirty_ = true;
}

} // namespace ui
