#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Rect.h"
#include "platform/ui/UIVertex.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

class Font;

// Where text sits in its rectangle: vertical (Upper, Middle, Lower) × horizontal (Left, Center,
// Right), in the usual order.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    Font* font = nullptr;
    int fontSize = 14;        // canvas units (em size)
    float lineSpacing = 1.0f; // multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size from resizeTextMaxSize down to resizeTextMinSize at which all the
    // text fits the rectangle (the smallest when none does).
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Screen pixels per canvas unit: glyphs are rasterised at fontSize × this, so text stays sharp
    // on a scaled canvas.
    float pixelsPerUnit = 1.0f;
    math::Color32 color{255, 255, 255, 255};
    // Build quads (false: measure only).
    bool generateQuads = true;
};

// Lays out UTF-8 text in a rectangle: line breaks at spaces and between CJK characters (a word
// longer than a line is broken where it overflows), '\n' for forced breaks, per-line alignment,
// vertical alignment of the block, truncation of lines that do not fit, best fit. The results are
// measured rectangles (each line's and the whole text's) and, when asked, one quad per visible
// glyph. Storage is reused between calls.
class TextGenerator {
public:
    struct Line {
        int firstCharacter = 0; // index into the decoded characters
        int characterCount = 0;
        math::Rect rect; // the line's ink-free box: advance width × line height, y up
    };

    // Returns false when the settings have no font.
    bool Populate(std::string_view utf8, const math::Rect& rect, const TextGenerationSettings& settings);

    const std::vector<Line>& lines() const { return lines_; }
    // The union of the shown lines' rectangles (zero when nothing is shown).
    const math::Rect& bounds() const { return bounds_; }
    int fontSizeUsed() const { return fontSizeUsed_; }
    // Characters shown (after truncation).
    int characterCountVisible() const { return visibleCharacters_; }
    const VertexHelper& mesh() const { return mesh_; }

    // Size needed to show the text without wrapping (width) or, at the given width, its height.
    float PreferredWidth(std::string_view utf8, const TextGenerationSettings& settings);
    float PreferredHeight(std::string_view utf8, float width, const TextGenerationSettings& settings);

    static void DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>& out);
    static bool IsCjk(std::uint32_t c);

private:
    // Breaks the decoded text into lines at `size`; returns the widest line.
    float BreakLines(float size, float width, bool wrap, const TextGenerationSettings& settings);
    bool Fits(float size, const math::Rect& rect, const TextGenerationSettings& settings);

    std::vector<std::uint32_t> chars_;
    std::vector<Line> lines_;
    math::Rect bounds_;
    int fontSizeUsed_ = 0;
    int visibleCharacters_ = 0;
    VertexHelper mesh_;
};

} // namespace ui
