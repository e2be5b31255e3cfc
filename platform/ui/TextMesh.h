#pragma once

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/Renderer.h"
#include "platform/math/Color.h"
#include "platform/ui/TextGenerator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Font;

// Text that lives in the scene (the shift pointer's speed, the distance sign, the race-end sign):
// glyph quads in the object's XY plane, drawn by the scene's cameras like any transparent
// renderer, facing -Z so that a camera looking down +Z reads it. `characterSize` is the height of
// an em in world units; glyphs are rasterised at `fontSize` pixels. `anchor` says which point of
// the text block sits at the object's origin; `alignment` lines the lines up within the block.
class TextMesh final : public engine::Renderer {
public:
    enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

    TextMesh();
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Null: the default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int pixels);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float worldUnitsPerEm);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    const math::Color& color() const { return color_; }
    void SetColor(const math::Color& color);

    // The text block in local space as last laid out (world units, before the transform).
    const math::Rect& localBounds();
    int quadCount();

    bool HasDynamicGeometry() const override { return true; }
    void BuildGeometry(const engine::RenderView& view, engine::DynamicGeometrySink& sink) override;
    math::Bounds bounds() const override;

    // "text", "font", "fontSize", "characterSize", "anchor", "alignment", "lineSpacing", "color".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    Font* ResolvedFont() const;
    void Rebuild();

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 64;
    float characterSize_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    float lineSpacing_ = 1.0f;
    math::Color color_ = math::Color::white;

    bool dirty_ = true;
    unsigned builtGeneration_ = ~0u;
    const Font* builtFont_ = nullptr;
    TextGenerator generator_;
    std::vector<engine::DynamicVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    math::Rect localBounds_{};
};

} // namespace ui
