/*
 * Lays out UTF-8 text as lines inside a rectangle and, on request, as one textured quad per
 * visible glyph. Populate decodes the text to chars_, picks a size, breaks it into lines_,
 * positions those and then builds mesh_. Lines are index ranges into chars_, so both must come
 * from the same text. The measuring methods share these buffers and overwrite the last layout.
 * Sizes and positions are in canvas units; only rasterising uses pixels.
 */
#include "platform/ui/TextGenerator.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Malformed input never fails: a bad byte becomes U+FFFD and decoding resumes at the next byte, so
// one error cannot swallow the valid characters after it.
void TextGenerator::DecodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t c = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1Fu;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0Fu;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07u;
            extra = 3;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra and must exist before the loop below reads
        // it.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            // Cut off at the end of the text.
            out.push_back(kReplacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes. C0 80 decodes to 0, below the
        // two-byte minimum 0x80, and is rejected.
        if (!ok || c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// Characters next to which a line may break without a space: ideographs, kana, Hangul syllables
// and full-width forms.
bool TextGenerator::IsCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {
float Measure(const Font& font, const std::vector<std::uint32_t>& chars, int begin, int end, float size) {
    // Trailing spaces of a line take no room: the line ends where its last visible character does.
    while (end > begin && (chars[static_cast<std::size_t>(end - 1)] == ' ' ||
                           chars[static_cast<std::size_t>(end - 1)] == '\t'))
        --end;
    float w = 0.0f;
    for (int i = begin; i < end; ++i) {
        const std::uint32_t c = chars[static_cast<std::size_t>(i)];
        w += font.Advance(c, size);
        // The first character is not kerned against the one before it, which belongs to another
        // line.
        if (i > begin) w += font.Kerning(chars[static_cast<std::size_t>(i - 1)], c, size);
    }
    return w;
}
} // namespace

// Greedy line breaking: fills lines_ with ranges and widths, leaves their positions to Populate
// and returns the widest line. With 10-unit characters and width 45, "ab cd" reaches 40 at "c";
// "d" would make 50, so the line ends at the break after the space and "c" carries over to the new
// line.
float TextGenerator::BreakLines(float size, float width, bool wrap, const TextGenerationSettings& settings) {
    const Font& font = *settings.font;
    lines_.clear();
    const int n = static_cast<int>(chars_.size());
    int start = 0;
    int lastBreak = -1; // the line may end before this index
    float lineWidth = 0.0f;
    float widest = 0.0f;
    auto push = [&](int begin, int end) {
        Line line;
        line.firstCharacter = begin;
        line.characterCount = end - begin;
        line.rect.width = Measure(font, chars_, begin, end, size);
        widest = std::max(widest, line.rect.width);
        lines_.push_back(line);
    };
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = chars_[static_cast<std::size_t>(i)];
        if (c == '\n') {
            // The newline belongs to neither line's range, so it is never measured or drawn.
            push(start, i);
            start = i + 1;
            lastBreak = -1;
            lineWidth = 0.0f;
            continue;
        }
        // Allows a break before this character; the end of the loop allows one after it. At a
        // line's start it would produce an empty line.
        if (IsCjk(c) && i > start) lastBreak = i;
        float advance = font.Advance(c, size);
        if (i > start) advance += font.Kerning(chars_[static_cast<std::size_t>(i - 1)], c, size);
        // Spaces never start a wrap; they hang past the edge and Measure ignores them. Requiring i
        // > start keeps at least one character on each line, so even width 0 makes progress.
        if (wrap && c != ' ' && i > start && lineWidth + advance > width + 0.001f) {
            // A word with no break opportunity is split right before the character that overflows.
            const int end = lastBreak > start ? lastBreak : i;
            push(start, end);
            start = end;
            while (start < i && chars_[static_cast<std::size_t>(start)] == ' ')
                ++start;
            // The break just used was the latest one, so none is left between the new start and i.
            lastBreak = -1;
            lineWidth = Measure(font, chars_, start, i, size);
            // Spaces at the new line's end still count while it grows (they are inside it).
            for (int k = i - 1; k >= start && chars_[static_cast<std::size_t>(k)] == ' '; --k)
                lineWidth += font.Advance(' ', size);
            // If this character now opens the line, its kerning with the previous one no longer
            // applies.
            advance = font.Advance(c, size);
            if (i > start) advance += font.Kerning(chars_[static_cast<std::size_t>(i - 1)], c, size);
        }
        lineWidth += advance;
        if (c == ' ' || IsCjk(c)) lastBreak = i + 1;
    }
    // Runs even for empty text or after a final newline, so there is always at least one line,
    // possibly empty.
    push(start, n);
    return widest;
}

// Breaks the text at this size as a trial, replacing lines_.
bool TextGenerator::Fits(float size, const math::Rect& rect, const TextGenerationSettings& settings) {
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float widest = BreakLines(size, rect.width, wrap, settings);
    // Possible even with wrapping, when a single character is wider than the rectangle.
    if (widest > rect.width + 0.001f) return false;
    const float lineHeight = settings.font->LineHeight(size) * settings.lineSpacing;
    return static_cast<float>(lines_.size()) * lineHeight <= rect.height + 0.001f;
}

bool TextGenerator::Populate(std::string_view utf8, const math::Rect& rect,
                             const TextGenerationSettings& settings) {
    mesh_.Clear();
    lines_.clear();
    bounds_ = math::Rect::zero;
    visibleCharacters_ = 0;
    if (!settings.font) return false;
    Font& font = *settings.font;
    DecodeUtf8(utf8, chars_);

    int size = std::max(1, settings.fontSize);
    if (settings.resizeTextForBestFit) {
        // Fitting only gets easier as the size goes down, so the largest fitting size is found by
        // bisection.
        int lo = std::max(1, settings.resizeTextMinSize);
        int hi = std::max(lo, settings.resizeTextMaxSize);
        // Used when no size in the range fits.
        size = lo;
        while (lo <= hi) {
            // With limits 10 and 40 and 18 the largest that fits, the sizes tried are 25, 17, 21,
            // 19 and 18.
            const int mid = (lo + hi) / 2;
            if (Fits(static_cast<float>(mid), rect, settings)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fontSizeUsed_ = size;
    const float fsize = static_cast<float>(size);
    // Needed even after best fit, since lines_ then holds the last size tried, which may not be
    // the one chosen.
    BreakLines(fsize, rect.width, settings.horizontalOverflow == HorizontalWrapMode::Wrap, settings);

    const float lineHeight = font.LineHeight(fsize) * settings.lineSpacing;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0.0f) {
        // Only whole lines are kept: height 50 with 20-unit lines keeps two.
        const auto fitting = static_cast<std::size_t>(std::floor((rect.height + 0.001f) / lineHeight));
        if (lines_.size() > fitting) lines_.resize(fitting);
    }

    // The alignment value counts row by row, three to a row: 5 gives vertical 1 (middle) and
    // horizontal 2 (right).
    const int vertical = static_cast<int>(settings.alignment) / 3;
    const int horizontal = static_cast<int>(settings.alignment) % 3;
    const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
    // The free height is shifted by none, half or all of it. With height 100 and a block of 40,
    // middle alignment starts 30 below the top edge; a block taller than the rectangle spills out
    // instead.
    const float top = rect.yMax() - (rect.height - blockHeight) * 0.5f * static_cast<float>(vertical);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        line.rect.x = rect.xMin() + (rect.width - line.rect.width) * 0.5f * static_cast<float>(horizontal);
        line.rect.y = top - static_cast<float>(i + 1) * lineHeight;
        line.rect.height = lineHeight;
        visibleCharacters_ += line.characterCount;
        if (i == 0) {
            bounds_ = line.rect;
        } else {
            const float x0 = std::min(bounds_.xMin(), line.rect.xMin());
            const float x1 = std::max(bounds_.xMax(), line.rect.xMax());
            // Lines run downwards, so the newest one sets the lower edge and the first keeps the
            // upper.
            bounds_ = math::Rect::MinMaxRect(x0, line.rect.yMin(), x1, bounds_.yMax());
        }
    }
    if (!settings.generateQuads) return true;

    // Glyphs are rasterised at a whole pixel size, and the factor below uses that rounded size to
    // scale back exactly. Size 15 at 1.5 pixels per unit gives 22.5, rounded to 23, and 15 / 23
    // units per pixel.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fsize * settings.pixelsPerUnit)));
    const float unitsPerPixel = fsize / static_cast<float>(pixelSize);
    const float ascent = font.Ascent(fsize);
    // A glyph that does not fit the atlas resets it and loses the quads made so far; one more
    // pass then finds every glyph in the new atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        mesh_.Clear();
        const unsigned generation = font.atlasGeneration();
        for (const Line& line : lines_) {
            float pen = line.rect.x;
            // Measured from the line's top, so extra line spacing falls below the text.
            const float baseline = line.rect.yMax() - ascent;
            const int end = line.firstCharacter + line.characterCount;
            for (int i = line.firstCharacter; i < end; ++i) {
                const std::uint32_t c = chars_[static_cast<std::size_t>(i)];
                if (i > line.firstCharacter)
                    pen += font.Kerning(chars_[static_cast<std::size_t>(i - 1)], c, fsize);
                const Font::Glyph glyph = font.GetGlyph(c, pixelSize);
                // Characters such as spaces may have nothing to draw, but still move the pen.
                if (glyph.visible) {
                    const math::Vector2 min{pen + glyph.box.x * unitsPerPixel,
                                            baseline + glyph.box.y * unitsPerPixel};
                    const math::Vector2 max{min.x + glyph.box.width * unitsPerPixel,
                                            min.y + glyph.box.height * unitsPerPixel};
                    mesh_.AddQuad(min, max, settings.color, {glyph.uv.x, glyph.uv.y},
                                  {glyph.uv.z, glyph.uv.w});
                }
                // Advances use the unrounded layout size, as Measure does, so the quads match the
                // width used for wrapping and alignment at any raster scale.
                pen += font.Advance(c, fsize);
            }
        }
        // An unchanged generation means all quads refer to the same atlas contents.
        if (font.atlasGeneration() == generation) break;
    }
    return true;
}

float TextGenerator::PreferredWidth(std::string_view utf8, const TextGenerationSettings& settings) {
    if (!settings.font) return 0.0f;
    DecodeUtf8(utf8, chars_);
    // Only newlines split the text here, so the result is its longest line; the width argument is
    // unused when wrapping is off.
    return BreakLines(static_cast<float>(settings.fontSize), 0.0f, false, settings);
}

float TextGenerator::PreferredHeight(std::string_view utf8, float width,
                                     const TextGenerationSettings& settings) {
    if (!settings.font) return 0.0f;
    DecodeUtf8(utf8, chars_);
    const float size = static_cast<float>(settings.fontSize);
    BreakLines(size, width, settings.horizontalOverflow == HorizontalWrapMode::Wrap, settings);
    // Counts every line, including empty ones, so empty text still needs one line's height.
    return static_cast<float>(lines_.size()) * settings.font->LineHeight(size) * settings.lineSpacing;
}

} // namespace ui
