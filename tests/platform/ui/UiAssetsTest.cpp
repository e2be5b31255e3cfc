/*
 * Loads sprites, prefabs and fonts through the asset database from a temporary content root and
 * checks both the resulting objects and the error texts. Each test writes small files under that
 * root, then loads them by their "Assets/" path. The database's cache and root are process-wide,
 * so the fixture clears the cache on both sides of a test and puts the earlier root back
 * afterwards.
 */
#include "UiFixture.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A content root of its own with small files; ".png" stands for a 256 × 128 texture (the real
// decoder lives in the renderer).
class UiAssetsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Saved before SetRoot overwrites it, so that TearDown can restore it.
        previousRoot = asset::AssetPath::Root();
        // The running test's name is part of the directory name, which keeps tests of this fixture
        // from sharing files.
        root = fs::temp_directory_path() /
               ("ui_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Game/UI/Sprites");
        asset::AssetPath::SetRoot(root.string());
        // Assets cached by earlier tests are dropped, otherwise a path used there could return the
        // old object instead of reading this root.
        asset::AssetDatabase::UnloadAll();
        ui::RegisterUiTypes();
        // The loader ignores the file's content, so the short placeholder written below is enough.
        // The fixed 256 × 128 size is what the rectangle and UV numbers in the tests are based on.
        asset::AssetDatabase::RegisterLoader<engine::Texture2D>(
            ".png", [](const asset::LoadContext&) { return std::make_shared<engine::Texture2D>(256, 128); });
        Write("Game/UI/Sprites/Atlas.png", "png");
    }
    void TearDown() override {
        // Cached assets go first, while the root they came from is still set; the directory is
        // deleted only after the root has been switched back.
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot(previousRoot);
        fs::remove_all(root);
        UiTest::TearDown();
    }
    // Paths here are relative to the root, while loads put "Assets/" in front of the same path.
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load follows.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // Returns the message of an AssetError, or "no error" when the load succeeds, so an unexpected
    // success fails the caller's text search with a readable result. Other exception types pass
    // through and fail the test.
    std::string LoadError(const std::string& path) {
        try {
            asset::AssetDatabase::Load<ui::Sprite>(path);
        } catch (const asset::AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path root;
    std::string previousRoot;
};

TEST_F(UiAssetsTest, SpriteFileNamesItsAtlasRectangleAndBorder) {
    Write(
        "Game/UI/Sprites/Button.sprite",
        R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [0, 32, 96, 96], "border": [32, 30, 32, 30]})");
    auto sprite = asset::AssetDatabase::Load<ui::Sprite>("Assets/Game/UI/Sprites/Button.sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, math::Rect(0, 32, 96, 96));
    EXPECT_EQ(sprite->border, (math::Vector4{32, 30, 32, 30}));
    EXPECT_EQ(sprite->name, "Button.sprite");
    const math::Vector4 uv = sprite->outerUV();
    // The UV holds the minimum corner, then the maximum, as fractions of the texture: y = 32 / 128
    // = 0.25 and z = (0 + 96) / 256 = 0.375.
    EXPECT_FLOAT_EQ(uv.y, 0.25f);
    EXPECT_FLOAT_EQ(uv.z, 96.0f / 256.0f);
}

TEST_F(UiAssetsTest, BrokenSpritesAreErrorsNamingFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The first rectangle ends at 200 + 96 = 296, past the 256-pixel texture, and the second has
    // no width. The border case asks for 40 + 40 = 80 pixels across a sprite 64 wide.
    const Case cases[] = {
        {R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [200, 0, 96, 96]})",
         "Bad.sprite: rect: must be"},
        {R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [0, 0, 0, 10]})",
         "Bad.sprite: rect: must be"},
        {R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [0, 0, 64, 64], "border": [40, 0, 40, 0]})",
         "Bad.sprite: border:"},
        {R"({"rect": [0, 0, 64, 64]})", "Bad.sprite: texture: a sprite needs a texture"},
        {R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": "big"})", "Bad.sprite"},
        {R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [0, 0, 8, 8], "pixelsPerUnit": 0})",
         "Bad.sprite: pixelsPerUnit:"},
        {R"({"texture": "Assets/Game/UI/Sprites/Missing.png", "rect": [0, 0, 8, 8]})", "Missing.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Write("Game/UI/Sprites/Bad.sprite", c.json);
        // All cases reuse one path, so the entry is unloaded to make sure the next load reads the
        // new text.
        asset::AssetDatabase::Unload("Assets/Game/UI/Sprites/Bad.sprite");
        const std::string error = LoadError("Assets/Game/UI/Sprites/Bad.sprite");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(UiAssetsTest, TemplatesBuildImagesAndTextsWithTheirAssets) {
    // The sprite file has to exist before the prefab that refers to it by path is loaded and
    // instantiated.
    Write("Game/UI/Sprites/Star.sprite",
          R"({"texture": "Assets/Game/UI/Sprites/Atlas.png", "rect": [0, 0, 64, 64]})");
    Write("Game/UI/Form.prefab", R"({"root": {"name": "Form", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 1}}],
      "children": [
        {"name": "Icon", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [64, 64], "anchoredPosition": [10, 20]}},
          {"type": "Image", "fields": {"sprite": "Assets/Game/UI/Sprites/Star.sprite", "type": 2, "fillAmount": 0.5,
                                       "color": [1, 0, 0, 1]}}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [600, 100]}}, {"type": "Text", "fields": {"text": "重复打开UI界面", "fontSize": 48, "alignment": 4}},
          {"type": "Outline"}]}]}})");
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/UI/Form.prefab");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* form = prefab->Instantiate();
    auto* image = form->transform()->Find("Icon")->gameObject()->GetComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->type(), ui::Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    auto* text = form->transform()->Find("Label")->gameObject()->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize(), 48);
    // Positions and glyph meshes are read only after this update has laid out the new canvas.
    ui::Canvas::ForceUpdateCanvases();
    // The prefab sets no anchors or pivot for the icon, and its local position equals its anchored
    // position, so the default anchor point coincides with the form's own pivot.
    EXPECT_EQ(image->rectTransform()->transform()->localPosition(), (math::Vector3{10, 20, 0}));
    EXPECT_EQ(text->mesh().currentVertCount(),
              8 * 4 * 5); // eight glyphs on one line, and four outline copies
}

TEST_F(UiAssetsTest, FontFilesLoadAndJunkIsRefused) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    ASSERT_TRUE(in) << "fonts-dejavu-core is installed by scripts/setup";
    // The extra parentheses round the first argument stop the line from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Write("Game/UI/Display.ttf", bytes);
    auto font = asset::AssetDatabase::Load<ui::Font>("Assets/Game/UI/Display.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasCharacter('A'));
    EXPECT_TRUE(font->HasCharacter(0x5B58)); // 存, through the CJK fallback it was given
    // The .ttf extension selects the font loader, so the failure comes from the content and not
    // from an unknown file type.
    Write("Game/UI/Junk.ttf", "not a font at all");
    try {
        asset::AssetDatabase::Load<ui::Font>("Assets/Game/UI/Junk.ttf");
        FAIL() << "junk loaded";
    } catch (const asset::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Junk.ttf: not a TrueType font"), std::string::npos) << e.what();
    }
}

} // namespace
