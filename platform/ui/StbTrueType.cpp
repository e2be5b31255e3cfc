// The one translation unit that compiles stb_truetype's implementation.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/ui/detail/TrueType.h"

namespace ui::detail {

// Opens the first font in `data`. stb_truetype keeps pointing into `data` instead of copying it,
// so the bytes must outlive the face. On failure the face is left untouched.
bool InitFont(TrueTypeFace& face, const unsigned char* data) {
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0) return false;
    auto* info = new stbtt_fontinfo{};
    if (!stbtt_InitFont(info, data, offset)) {
        delete info;
        return false;
    }
    face.info = info;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = ascent;
    face.descent = descent;
    face.lineGap = gap;
    // Scale for an em of one pixel; multiplying it by a size converts the font's own units to that
    // size.
    face.emScale = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
    return true;
}

void FreeFont(TrueTypeFace& face) {
    // The face holds the info untyped, so it is cast back to the type InitFont allocated. Clearing
    // the pointer makes a second call harmless.
    delete static_cast<stbtt_fontinfo*>(face.info);
    face.info = nullptr;
}

// Returns 0, the font's missing-glyph entry, when the font has no glyph for the codepoint.
int FindGlyph(const TrueTypeFace& face, std::uint32_t codepoint) {
    return stbtt_FindGlyphIndex(static_cast<const stbtt_fontinfo*>(face.info), static_cast<int>(codepoint));
}

// The result is in unscaled font units, as is GlyphKern's.
int GlyphAdvance(const TrueTypeFace& face, int glyph) {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(static_cast<const stbtt_fontinfo*>(face.info), glyph, &advance, &lsb);
    return advance;
}

int GlyphKern(const TrueTypeFace& face, int left, int right) {
    return stbtt_GetGlyphKernAdvance(static_cast<const stbtt_fontinfo*>(face.info), left, right);
}

// The box is in whole pixels relative to the baseline origin with y pointing down, so parts above
// the baseline have negative y.
void GlyphBox(const TrueTypeFace& face, int glyph, float scale, int& x0, int& y0, int& x1, int& y1) {
    stbtt_GetGlyphBitmapBox(static_cast<const stbtt_fontinfo*>(face.info), glyph, scale, scale, &x0, &y0, &x1,
                            &y1);
}

// Writes one coverage byte per pixel, top row first, with `stride` bytes from one row to the next.
void RenderGlyph(const TrueTypeFace& face, int glyph, float scale, unsigned char* out, int width, int height,
                 int stride) {
    stbtt_MakeGlyphBitmap(static_cast<const stbtt_fontinfo*>(face.info), out, width, height, stride, scale,
                          scale, glyph);
}

} // namespace ui::detail
