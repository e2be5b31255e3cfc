#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;
class Material;
} // namespace engine

namespace ui {

// A TrueType face with fallbacks and a glyph atlas. Characters the first face lacks are taken from
// the fallbacks in order (a CJK face behind a Latin one); metrics of lines come from the first.
// Glyphs are rasterised on first use at the pixel size asked for and packed into one atlas
// texture, white with the coverage in alpha; when the atlas is full it doubles (up to 4096 px)
// and starts over, bumping atlasGeneration so that texts rebuild their meshes.
class Font {
public:
    struct Glyph {
        // The glyph's box relative to the pen on the baseline, in pixels of the asked size (y up).
        math::Rect box;
        // Its place in the atlas: (uMin, vMin, uMax, vMax).
        math::Vector4 uv;
        float advance = 0.0f; // pixels
        bool visible = false; // whitespace has an advance and no box
    };

    // Parses TrueType data (a .ttf, or the first face of a .ttc). Throws std::runtime_error with
    // `name` and the reason when the data is not a font.
    static std::shared_ptr<Font> FromMemory(std::string name, std::vector<unsigned char> data);
    // Reads a font file from disk. Throws std::runtime_error naming the file when it is missing
    // or not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // DejaVu Sans with a CJK fallback (Droid Sans Fallback), from the system's font folders (the
    // GR_FONT_DIR environment variable replaces /usr/share/fonts). Loaded once; throws when the
    // fonts are not installed.
    static const std::shared_ptr<Font>& Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    void AddFallback(std::shared_ptr<Font> fallback);

    // Line metrics of the first face for a size in pixels (em size).
    float Ascent(float size) const;
    float Descent(float size) const; // negative: below the baseline
    float LineHeight(float size) const;
    // Advance of a character without rasterising it (pixels at `size`); 0 for missing ones.
    float Advance(std::uint32_t codepoint, float size) const;
    float Kerning(std::uint32_t left, std::uint32_t right, float size) const;
    bool HasCharacter(std::uint32_t codepoint) const;

    // The glyph at an integer pixel size, rasterised into the atlas when new. A character no face
    // has comes out as the first face's missing-glyph box.
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    // Uploads what was rasterised since the last call (one texture update per frame at most).
    void ApplyAtlas();

    const std::shared_ptr<engine::Texture2D>& atlas() const { return atlas_; }
    unsigned atlasGeneration() const { return generation_; }
    // An "Unlit" transparent material sampling the atlas, for text living in the scene.
    const std::shared_ptr<engine::Material>& sceneMaterial();

private:
    struct Face;
    Font() = default;
    // The face that has the character and its glyph index (the first face, index 0, if none has).
    const Face& FaceFor(std::uint32_t codepoint, int& glyphIndex) const;
    bool Pack(int width, int height, int& x, int& y);
    void ResetAtlas(int size);

    std::string name_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::shared_ptr<engine::Texture2D> atlas_;
    std::shared_ptr<engine::Material> sceneMaterial_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<unsigned char> scratch_;
    int atlasSize_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    unsigned generation_ = 0;
    bool atlasDirty_ = false;
};

} // namespace ui
