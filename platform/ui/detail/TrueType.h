#pragma once

#include <cstdint>

// A thin layer over stb_truetype so that only one file sees its header.
namespace ui::detail {

struct TrueTypeFace {
    void* info = nullptr;                     // stbtt_fontinfo
    int ascent = 0, descent = 0, lineGap = 0; // font units
    float emScale = 0.0f;                     // pixels per font unit at an em of 1 pixel
};

bool InitFont(TrueTypeFace& face, const unsigned char* data);
void FreeFont(TrueTypeFace& face);
// 0 when the face lacks the character.
int FindGlyph(const TrueTypeFace& face, std::uint32_t codepoint);
int GlyphAdvance(const TrueTypeFace& face, int glyph); // font units
int GlyphKern(const TrueTypeFace& face, int left, int right);
// The glyph's bitmap box at `scale` pixels per font unit, y down (stb's convention).
void GlyphBox(const TrueTypeFace& face, int glyph, float scale, int& x0, int& y0, int& x1, int& y1);
void RenderGlyph(const TrueTypeFace& face, int glyph, float scale, unsigned char* out, int width, int height,
                 int stride);

} // namespace ui::detail
