/*
 * Connects the UI to the asset system: RegisterUiTypes publishes the component types by name and
 * attaches the loaders for sprites and fonts by file extension. LoadSprite reads the JSON fields
 * into a SpriteFile, checks them against the texture and only then builds the Sprite, so a bad
 * file ends in an AssetError naming the field at fault. LoadFont builds the face from the file's
 * bytes and may add a fallback for Chinese text.
 */
#include "platform/ui/UiAssets.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/JsonFields.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

#include <string>
#include <vector>

namespace ui {

namespace {

// The fields of a ".sprite" file.
struct SpriteFile {
    std::shared_ptr<engine::Texture2D> texture;
    // The empty default makes "rect" mandatory: a file that leaves it out fails the size check in
    // LoadSprite.
    math::Vector4 rect{0.0f, 0.0f, 0.0f, 0.0f};
    math::Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    math::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    void Visit(engine::FieldVisitor& v) {
        v.Field("texture", texture);
        v.Field("rect", rect);
        v.Field("border", border);
        v.Field("pivot", pivot);
        v.Field("pixelsPerUnit", pixelsPerUnit);
    }
};

std::shared_ptr<Sprite> LoadSprite(const asset::LoadContext& c) {
    const asset::Json json = asset::ParseJson(c.bytes, c.path);
    SpriteFile file;
    asset::ReadFields(json, file, c.Where());
    // Checked first because the rect test below needs the texture's width and height.
    if (!file.texture) throw asset::AssetError(c.Where({}, "texture"), "a sprite needs a texture");
    const float w = static_cast<float>(file.texture->width());
    const float h = static_cast<float>(file.texture->height());
    const math::Vector4& r = file.rect;
    // z and w are width and height. In a texture 64 wide, x = 32 with width 32 ends exactly at the
    // edge and passes; x = 40 gives 72 and is refused.
    if (r.z <= 0.0f || r.w <= 0.0f || r.x < 0.0f || r.y < 0.0f || r.x + r.z > w || r.y + r.w > h)
        throw asset::AssetError(c.Where({}, "rect"), "must be a non-empty rectangle inside the " +
                                                         std::to_string(file.texture->width()) + " x " +
                                                         std::to_string(file.texture->height()) + " texture");
    const math::Vector4& b = file.border;
    // Opposite borders may meet but not overlap: in a rect 32 wide, left 16 and right 16 pass,
    // while 16 and 17 are refused. Zero means no border and is accepted.
    if (b.x < 0.0f || b.y < 0.0f || b.z < 0.0f || b.w < 0.0f || b.x + b.z > r.z || b.y + b.w > r.w)
        throw asset::AssetError(c.Where({}, "border"), "borders must be positive and fit inside the rect");
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(file.pixelsPerUnit > 0.0f))
        throw asset::AssetError(c.Where({}, "pixelsPerUnit"), "must be above 0");
    auto sprite = std::make_shared<Sprite>();
    const std::string path(c.path);
    // Keeps the extension: "UI/Play.sprite" becomes "Play.sprite". Without a slash, npos + 1 wraps
    // to 0 and the whole path is the name.
    sprite->name = path.substr(path.find_last_of('/') + 1);
    sprite->texture = std::move(file.texture);
    sprite->rect = {r.x, r.y, r.z, r.w};
    sprite->border = b;
    sprite->pivot = file.pivot;
    sprite->pixelsPerUnit = file.pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Font> LoadFont(const asset::LoadContext& c) {
    std::shared_ptr<Font> font;
    try {
        // The bytes are copied into a vector handed to the font, so it does not read from the load
        // context's buffer.
        font =
            Font::FromMemory(std::string(c.path), std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
    } catch (const std::runtime_error&) {
        throw asset::AssetError(c.Where(), "not a TrueType font");
    }
    // Texts quote Chinese messages: a face without them falls back on the default CJK face.
    if (!font->HasCharacter(0x4E2D)) {
        try {
            // A single character, U+4E2D, decides this: a face that has it gets no fallback here,
            // even if it lacks other Chinese characters.
            font->AddFallback(Font::Default());
        } catch (const std::runtime_error&) {
            // No system fonts: the font stays as it is; missing characters draw as boxes.
        }
    }
    return font;
}

} // namespace

void RegisterUiTypes() {
    using asset::TypeRegistry;
    // The names are given as strings apart from the C++ types, so renaming a class leaves its
    // registered name unchanged.
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
    TypeRegistry::RegisterComponent<Canvas>("Canvas");
    TypeRegistry::RegisterComponent<CanvasScaler>("CanvasScaler");
    TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
    TypeRegistry::RegisterComponent<Image>("Image");
    TypeRegistry::RegisterComponent<Text>("Text");
    TypeRegistry::RegisterComponent<TextMesh>("TextMesh");
    TypeRegistry::RegisterComponent<Shadow>("Shadow");
    TypeRegistry::RegisterComponent<Outline>("Outline");
    TypeRegistry::RegisterComponent<Button>("Button");
    TypeRegistry::RegisterComponent<EventTrigger>("EventTrigger");
    TypeRegistry::RegisterComponent<EventSystem>("EventSystem");
    TypeRegistry::RegisterComponent<RectMask2D>("RectMask2D");
    asset::AssetDatabase::RegisterLoader<Sprite>(".sprite", LoadSprite);
    for (const char* ext : {".ttf", ".otf", ".ttc"})
        asset::AssetDatabase::RegisterLoader<Font>(ext, LoadFont);
}

} // namespace ui
