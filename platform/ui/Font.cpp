/*
 * Loads TrueType faces, measures text with them and draws glyphs on demand into one shared atlas
 * texture. Each lookup goes through FaceFor, which tries the font's own face first and then the
 * fallbacks. GetGlyph caches by character and pixel size, finds room with Pack and calls
 * ResetAtlas when there is none, which drops every cached glyph and raises generation_. ApplyAtlas
 * must follow before new pixels are used for drawing.
 */
#include "platform/ui/Font.h"

#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/ui/detail/TrueType.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ui {

// Keeps the font bytes beside the face set up from them. The destructor body runs before the
// members are destroyed, so the bytes still exist during FreeFont.
struct Font::Face {
    std::vector<unsigned char> data;
    detail::TrueTypeFace tt;
    ~Face() { detail::FreeFont(tt); }
};

namespace {
constexpr int kFirstAtlasSize = 512;
constexpr int kLargestAtlasSize = 4096;
constexpr int kPadding = 1; // pixels kept clear around each glyph so bilinear sampling stays inside

// The character sits above the low 16 bits, which hold the size: 0x41 at 32 pixels gives 0x410020.
std::uint64_t GlyphKey(std::uint32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
}
} // namespace

std::shared_ptr<Font> Font::FromMemory(std::string name, std::vector<unsigned char> data) {
    auto face = std::make_unique<Face>();
    face->data = std::move(data);
    // The length is tested first, so InitFont does not run on fewer than 12 bytes.
    if (face->data.size() < 12 || !detail::InitFont(face->tt, face->data.data()))
        throw std::runtime_error(name + ": not a TrueType font");
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    // Metrics and missing glyphs use faces_.front(), so a font must have this face before anything
    // else is asked of it.
    font->faces_.push_back(std::move(face));
    font->ResetAtlas(kFirstAtlasSize);
    return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the font file");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(path, std::move(data));
}

const std::shared_ptr<Font>& Font::Default() {
    // Runs once, on the first call. If a file fails to load, the exception leaves the static unset
    // and the next call tries again.
    static const std::shared_ptr<Font> font = [] {
        const char* env = std::getenv("GR_FONT_DIR");
        const std::string dir = env && *env ? env : "/usr/share/fonts";
        auto latin = LoadFile(dir + "/truetype/dejavu/DejaVuSans.ttf");
        auto cjk = LoadFile(dir + "/truetype/droid/DroidSansFallbackFull.ttf");
        latin->AddFallback(cjk);
        return latin;
    }();
    return font;
}

Font::~Font() = default;

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (!fallback) return;
    // The fallback's faces join this font's list and share its atlas; the data is copied so the
    // two fonts stay independent.
    for (const auto& f : fallback->faces_) {
        auto face = std::make_unique<Face>();
        face->data = f->data;
        // Appended last, so the font's own glyphs win over the fallback's; a face that fails to
        // set up is left out.
        if (detail::InitFont(face->tt, face->data.data())) faces_.push_back(std::move(face));
    }
}

const Font::Face& Font::FaceFor(std::uint32_t codepoint, int& glyphIndex) const {
    for (const auto& face : faces_) {
        const int g = detail::FindGlyph(face->tt, codepoint);
        // Index 0 is TrueType's missing glyph. When no face has the character, the first face is
        // returned with index 0, so callers always have a face to measure and draw with.
        if (g != 0) {
            glyphIndex = g;
            return *face;
        }
    }
    glyphIndex = 0;
    return *faces_.front();
}

bool Font::HasCharacter(std::uint32_t codepoint) const {
    int g = 0;
    FaceFor(codepoint, g);
    return g != 0;
}

// Font units times emScale times size: 1500 units at emScale 0.0005 and size 20 give 15.
float Font::Ascent(float size) const { return faces_.front()->tt.ascent * faces_.front()->tt.emScale * size; }
float Font::Descent(float size) const {
    return faces_.front()->tt.descent * faces_.front()->tt.emScale * size;
}
float Font::LineHeight(float size) const {
    const auto& tt = faces_.front()->tt;
    // Descent is negative below the baseline, so subtracting it adds to the height.
    return (tt.ascent - tt.descent + tt.lineGap) * tt.emScale * size;
}

float Font::Advance(std::uint32_t codepoint, float size) const {
    int g = 0;
    const Face& face = FaceFor(codepoint, g);
    return detail::GlyphAdvance(face.tt, g) * face.tt.emScale * size;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, float size) const {
    int gl = 0, gr = 0;
    const Face& fl = FaceFor(left, gl);
    const Face& fr = FaceFor(right, gr);
    // Glyph indices mean something only within their own face, so a pair split between two faces
    // gets no kerning.
    if (&fl != &fr || gl == 0 || gr == 0) return 0.0f;
    return detail::GlyphKern(fl.tt, gl, gr) * fl.tt.emScale * size;
}

void Font::ResetAtlas(int size) {
    atlasSize_ = size;
    // At an unchanged size the texture object is reused and merely wiped; a new one must also be
    // handed to the material, which would otherwise keep the old atlas.
    if (!atlas_ || atlas_->width() != size) {
        auto texture = std::make_shared<engine::Texture2D>(size, size);
        texture->name = name_ + " atlas";
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        atlas_ = std::move(texture);
        if (sceneMaterial_) sceneMaterial_->mainTexture = atlas_;
    }
    // White everywhere with zero alpha: glyphs vary only the alpha, so filtering at their edges
    // does not darken the colour.
    atlas_->SetPixels32(std::vector<math::Color32>(
        static_cast<std::size_t>(size) * static_cast<std::size_t>(size), math::Color32{255, 255, 255, 0}));
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    atlasDirty_ = true;
}

// Fills shelves from left to right, each as tall as its tallest glyph. A 30 by 40 glyph takes 31
// by 41 with padding, so the next one on that shelf starts 31 pixels further right.
bool Font::Pack(int width, int height, int& x, int& y) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    if (w > atlasSize_ || h > atlasSize_) return false;
    if (shelfX_ + w > atlasSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

// The reference points into glyphs_, so it does not outlive a later call that resets the atlas.
const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    int g = 0;
    const Face& face = FaceFor(codepoint, g);
    const float scale = face.tt.emScale * static_cast<float>(pixelSize);
    Glyph glyph;
    glyph.advance = detail::GlyphAdvance(face.tt, g) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    detail::GlyphBox(face.tt, g, scale, x0, y0, x1, y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // A glyph with an empty box, such as a space, takes no room in the atlas; only its advance
    // matters.
    if (width > 0 && height > 0) {
        int px = 0, py = 0;
        if (!Pack(width, height, px, py)) {
            // Full: a bigger atlas, or a fresh one at the largest size. Glyphs handed out before
            // are gone; the generation tells their texts to rebuild.
            ResetAtlas(atlasSize_ < kLargestAtlasSize ? atlasSize_ * 2 : atlasSize_);
            if (!Pack(width, height, px, py)) return glyphs_[key] = glyph; // larger than an atlas
        }
        scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        detail::RenderGlyph(face.tt, g, scale, scratch_.data(), width, height, width);
        // stb writes rows top-down; the texture's row 0 is its bottom, so the glyph's top row goes
        // highest. Atlas row r (from the bottom) holds glyph row height-1-r.
        for (int row = 0; row < height; ++row) {
            const unsigned char* src =
                scratch_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
            // With a height of 10, row 0 lands at py + 9 and row 9 at py.
            const int ty = py + (height - 1 - row);
            for (int col = 0; col < width; ++col)
                atlas_->SetPixel(px + col, ty, math::Color32{255, 255, 255, src[col]});
        }
        atlasDirty_ = true;
        // Read only now, because the reset above may have doubled the size. In a 512 atlas, a
        // glyph 16 wide at x = 32 spans u from 0.0625 to 0.09375.
        const float s = static_cast<float>(atlasSize_);
        glyph.uv = {px / s, py / s, (px + width) / s, (py + height) / s};
        // stb's y runs down from the baseline: the box's top is -y0 above it.
        glyph.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(width),
                     static_cast<float>(height)};
        glyph.visible = true;
    }
    return glyphs_[key] = glyph;
}

void Font::ApplyAtlas() {
    // One Apply covers all glyphs added since the last call.
    if (!atlasDirty_) return;
    atlasDirty_ = false;
    atlas_->Apply();
}

const std::shared_ptr<engine::Material>& Font::sceneMaterial() {
    if (!sceneMaterial_) {
        sceneMaterial_ = std::make_shared<engine::Material>("Unlit");
        sceneMaterial_->name = name_ + " text";
        // Coverage is stored in the atlas's alpha, so the text has to be blended.
        sceneMaterial_->SetTransparent(true);
        sceneMaterial_->cullMode = engine::CullMode::Off;
        sceneMaterial_->SetFloat("_FogEnabled", 0.0f);
        sceneMaterial_->mainTexture = atlas_;
    }
    return sceneMaterial_;
}

} // namespace ui
