#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextGenerator.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class Font;

// A graphic that draws UTF-8 text in its rectangle with a TrueType font (Font::Default() when none
// is set): size, colour, alignment, wrapping, line spacing, best fit. Outlines and drop shadows
// are the Outline and Shadow components beside it. Glyphs are rasterised for the canvas's scale,
// so text stays sharp on any screen.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // Null: the default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);

    int fontSize() const { return settings_.fontSize; }
    void SetFontSize(int size);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return settings_.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return settings_.resizeTextMinSize; }
    int resizeTextMaxSize() const { return settings_.resizeTextMaxSize; }
    void SetResizeTextMinSize(int size);
    void SetResizeTextMaxSize(int size);

    // The layout of the last build: lines and bounds as measured rectangles in local space.
    const TextGenerator& cachedTextGenerator();
    // Width the text needs on one line; height it needs at the rectangle's width.
    float preferredWidth();
    float preferredHeight();

    const engine::Texture* mainTexture() const override;
    std::shared_ptr<engine::Texture> mainTextureShared() const override;

    // "text", "font", "fontSize", "lineSpacing", "alignment", "horizontalOverflow",
    // "verticalOverflow", "resizeTextForBestFit", "resizeTextMinSize", "resizeTextMaxSize", and
    // the graphic's "color" and "raycastTarget".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool NeedsRebuild() const override;

private:
    Font* ResolvedFont() const;
    float CanvasScale() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    TextGenerationSettings settings_;
    TextGenerator generator_;
    unsigned builtGeneration_ = 0;
    float builtScale_ = 0.0f;
    const Font* builtFont_ = nullptr;
};

} // namespace ui
