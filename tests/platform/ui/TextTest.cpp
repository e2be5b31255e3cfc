/*
 * Tests text from line breaking up to finished meshes. Most layout tests fill a generator with a
 * string, a rectangle and settings, then inspect its lines, bounds, visible character count or
 * mesh; later tests drive the canvas text component and the world-space text mesh, which expose
 * their own geometry. All of them measure with the shared default font, so expected sizes are
 * derived from its metrics, not written as pixel constants. Further cases cover malformed UTF-8,
 * unusable font data and allocation-free updates.
 */
#include "UiFixture.h"

#include "platform/engine/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextGenerator.h"
#include "platform/ui/TextMesh.h"
#include "tests/support/AllocationCounter.h"

#include <cstdio>

#include <string>
#include <vector>

namespace {

using ui::TextAnchor;

class TextLayoutTest : public uitest::UiTest {
protected:
    ui::Font& font() { return *ui::Font::Default(); }

    // Leaves the remaining settings at their defaults, which the wrapping and truncation tests
    // rely on; a test that needs another mode changes its own copy.
    ui::TextGenerationSettings Settings(int size = 40) {
        ui::TextGenerationSettings s;
        s.font = &font();
        s.fontSize = size;
        return s;
    }

    // Characters of a line as UTF-8 (the test's own decoding of the generator's indices).
    static std::string LineText(const std::string& utf8, const ui::TextGenerator::Line& line) {
        // Line indices count decoded characters, not bytes, so the string has to be decoded before
        // it is sliced. Each non-ASCII character becomes a single '?', which keeps one output char
        // per character.
        std::vector<std::uint32_t> chars;
        ui::TextGenerator::DecodeUtf8(utf8, chars);
        std::string out;
        for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
            const std::uint32_t c = chars[static_cast<std::size_t>(i)];
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += "?";
            }
        }
        return out;
    }

    // Measures the text unwrapped in a fresh generator, giving the tests a width that does not
    // depend on the line breaking they check.
    float Width(std::string_view utf8, int size = 40) {
        ui::TextGenerator g;
        return g.PreferredWidth(utf8, Settings(size));
    }
};

TEST_F(TextLayoutTest, WrapsGreedilyAtSpaces) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const math::Rect rect{0, 0, 300, 1000};
    ui::TextGenerator g;
    ASSERT_TRUE(g.Populate(text, rect, Settings()));
    const auto& lines = g.lines();
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = LineText(text, lines[i]);
        EXPECT_LE(lines[i].rect.width, 300.0f) << line;
        EXPECT_NE(line.front(), ' ') << "line " << i << " starts with a space";
        // The space at a break stays at the end of its line and counts towards the width, which is
        // why the whole line is measured here and why joining the lines restores the text.
        EXPECT_NEAR(lines[i].rect.width, Width(line), 0.01f) << line;
        // Greedy: the next line's first word would not have fitted here.
        if (i + 1 < lines.size()) {
            const std::string next = LineText(text, lines[i + 1]);
            std::string trimmed = line;
            while (!trimmed.empty() && trimmed.back() == ' ')
                trimmed.pop_back();
            // On the last line there may be no space left; find then returns npos and substr takes
            // the whole remainder as the word.
            const std::string firstWord = next.substr(0, next.find(' '));
            EXPECT_GT(Width(trimmed + " " + firstWord), 300.0f) << trimmed << " | " << firstWord;
        }
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // Lines stack downwards from the top, one line height each.
    const float lineHeight = font().LineHeight(40);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line touches the rectangle's top at 1000, and each later one starts exactly
        // one line height lower.
        EXPECT_NEAR(lines[i].rect.yMax(), 1000.0f - lineHeight * static_cast<float>(i), 0.01f);
        EXPECT_NEAR(lines[i].rect.height, lineHeight, 0.01f);
    }
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheLineWhereItOverflows) {
    const std::string text = "Supercalifragilistic";
    ui::TextGenerator g;
    ASSERT_TRUE(g.Populate(text, {0, 0, 120, 1000}, Settings()));
    ASSERT_GE(g.lines().size(), 2u);
    for (const auto& line : g.lines())
        EXPECT_LE(line.rect.width, 120.0f);
    // All 20 letters stay visible, so the forced break neither drops a character nor adds a hyphen
    // to the count.
    EXPECT_EQ(g.characterCountVisible(), static_cast<int>(text.size()));
}

TEST_F(TextLayoutTest, NewlinesForceBreaksAndOverflowKeepsOneLine) {
    ui::TextGenerationSettings s = Settings();
    s.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    ui::TextGenerator g;
    ASSERT_TRUE(g.Populate("a long line that would wrap\nsecond", {0, 0, 100, 1000}, s));
    ASSERT_EQ(g.lines().size(), 2u);
    // The first line runs past the 100-unit rectangle, which proves that the two lines come from
    // the newline and not from wrapping.
    EXPECT_GT(g.lines()[0].rect.width, 100.0f);
}

// The expected column and row are written out beside each anchor instead of being computed from
// the enum's value, so the test does not depend on the enum's numbering.
struct AlignCase {
    TextAnchor anchor;
    int horizontal; // 0 left, 1 centre, 2 right
    int vertical;   // 0 upper, 1 middle, 2 lower
};

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, BoundsSitWhereTheAnchorSays) {
    const AlignCase c = GetParam();
    ui::TextGenerationSettings s = Settings();
    s.alignment = c.anchor;
    // Centred on the origin, with edges at x = ±200 and y = ±150, so a wrong side or sign shows up
    // as a clear difference.
    const math::Rect rect{-200, -150, 400, 300};
    ui::TextGenerator g;
    ASSERT_TRUE(g.Populate("Perfect\nGood", rect, s));
    const math::Rect b = g.bounds();
    ASSERT_EQ(g.lines().size(), 2u);
    // The height covers full line heights, not just the ink, which is what makes the vertical
    // checks below exact.
    EXPECT_NEAR(b.height, 2.0f * font().LineHeight(40), 0.01f);
    // The bounds are as wide as the longer line, so these checks place the block as a whole.
    switch (c.horizontal) {
    case 0:
        EXPECT_NEAR(b.xMin(), rect.xMin(), 0.01f);
        break;
    case 1:
        EXPECT_NEAR(b.center().x, rect.center().x, 0.01f);
        break;
    default:
        EXPECT_NEAR(b.xMax(), rect.xMax(), 0.01f);
        break;
    }
    switch (c.vertical) {
    case 0:
        EXPECT_NEAR(b.yMax(), rect.yMax(), 0.01f);
        break;
    case 1:
        EXPECT_NEAR(b.center().y, rect.center().y, 0.01f);
        break;
    default:
        EXPECT_NEAR(b.yMin(), rect.yMin(), 0.01f);
        break;
    }
    // Each line is aligned on its own: the shorter line moves with the anchor too.
    const auto& lines = g.lines();
    if (c.horizontal == 1) {
        EXPECT_NEAR(lines[1].rect.center().x, rect.center().x, 0.01f);
    }
    if (c.horizontal == 2) {
        EXPECT_NEAR(lines[1].rect.xMax(), rect.xMax(), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllNine, TextAlignmentTest,
    ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                      AlignCase{TextAnchor::UpperRight, 2, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 1},
                      AlignCase{TextAnchor::MiddleCenter, 1, 1}, AlignCase{TextAnchor::MiddleRight, 2, 1},
                      AlignCase{TextAnchor::LowerLeft, 0, 2}, AlignCase{TextAnchor::LowerCenter, 1, 2},
                      AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, CjkBreaksBetweenCharactersAndKeepsLatinWordsWhole) {
    // The duplicate-open message: CJK characters around a Latin word, no spaces.
    const std::string text = "重复打开UI界面";
    EXPECT_TRUE(font().HasCharacter(0x91CD)); // 重, from the fallback face
    const float cjk = font().Advance(0x91CD, 40);
    EXPECT_GT(cjk, 30.0f);
    ui::TextGenerator g;
    // Room for three CJK characters per line.
    ASSERT_TRUE(g.Populate(text, {0, 0, cjk * 3.5f, 1000}, Settings()));
    const auto& lines = g.lines();
    ASSERT_GE(lines.size(), 2u);
    int total = 0;
    std::vector<std::uint32_t> chars;
    ui::TextGenerator::DecodeUtf8(text, chars);
    ASSERT_EQ(chars.size(), 8u);
    for (const auto& line : lines) {
        EXPECT_LE(line.rect.width, cjk * 3.5f);
        EXPECT_GT(line.characterCount, 0);
        // "UI" is never split across lines.
        const int last = line.firstCharacter + line.characterCount - 1;
        // The character after 'U' is 'I', so a line ending in 'U' is the one way the word could be
        // split.
        EXPECT_FALSE(chars[static_cast<std::size_t>(last)] == 'U') << "line ends inside UI";
        total += line.characterCount;
    }
    // The counts of all lines add up to the decoded length, so no character is lost or repeated at
    // a break.
    EXPECT_EQ(total, 8);
    EXPECT_EQ(lines[0].characterCount, 3); // 重复打
    // Every character has ink: eight quads.
    EXPECT_EQ(g.mesh().currentVertCount(), 8 * 4);
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
    const float lineHeight = font().LineHeight(40);
    ui::TextGenerator g;
    // The height holds two and a half lines; a line that fits only in part is dropped whole.
    ASSERT_TRUE(g.Populate("one\ntwo\nthree", {0, 0, 400, lineHeight * 2.5f}, Settings()));
    EXPECT_EQ(g.lines().size(), 2u);
    EXPECT_EQ(g.characterCountVisible(), 6); // "one" and "two"; line breaks are not characters of a line
    ui::TextGenerationSettings s = Settings();
    s.verticalOverflow = ui::VerticalWrapMode::Overflow;
    // The generator is reused on purpose: three lines, not five, shows that Populate replaces the
    // earlier result.
    ASSERT_TRUE(g.Populate("one\ntwo\nthree", {0, 0, 400, lineHeight * 2.5f}, s));
    EXPECT_EQ(g.lines().size(), 3u);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "Tap to start the race and shift at the right moment";
    const math::Rect rect{0, 0, 500, 200};
    ui::TextGenerationSettings s = Settings();
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 10;
    s.resizeTextMaxSize = 120;
    ui::TextGenerator g;
    ASSERT_TRUE(g.Populate(text, rect, s));
    const int used = g.fontSizeUsed();
    // Landing strictly between the limits shows that the size was found by fitting and not clamped
    // to 10 or 120.
    EXPECT_GT(used, 10);
    EXPECT_LT(used, 120);
    EXPECT_LE(g.bounds().height, rect.height + 0.01f);
    EXPECT_EQ(g.characterCountVisible(), static_cast<int>(text.size()));
    // One size larger no longer fits.
    ui::TextGenerationSettings bigger = Settings(used + 1);
    // Vertical overflow keeps every line, so the count below reflects the full text; truncation
    // would cut it to what fits and hide the excess height.
    bigger.verticalOverflow = ui::VerticalWrapMode::Overflow;
    ui::TextGenerator h;
    ASSERT_TRUE(h.Populate(text, rect, bigger));
    EXPECT_GT(static_cast<float>(h.lines().size()) * font().LineHeight(static_cast<float>(used + 1)),
              rect.height);
}

TEST_F(TextLayoutTest, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<std::uint32_t> out;
    // The literal is split because a hex escape takes every hex digit that follows, and 'b' is
    // one. The input is 'a', an invalid byte, 'b', then the first two bytes of a three-byte
    // sequence, which together yield a single replacement.
    ui::TextGenerator::DecodeUtf8("a\xff"
                                  "b\xe4\xb8",
                                  out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 0xFFFDu);
    EXPECT_EQ(out[2], 'b');
    EXPECT_EQ(out[3], 0xFFFDu);
    // The vector still holds the previous result, whose first entry was 'a', so the check on
    // out[0] also shows that decoding clears it. How many replacements the two bytes give is left
    // open.
    ui::TextGenerator::DecodeUtf8("\xc0\xaf", out); // overlong '/'
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], 0xFFFDu);
    ui::TextGenerator g;
    EXPECT_TRUE(g.Populate("\xff\xfe", {0, 0, 100, 100}, Settings()));
}

TEST_F(TextLayoutTest, TextComponentBuildsGlyphQuadsWithItsShadowFirst) {
    ui::Canvas* canvas = MakeCanvas("C");
    auto* rt = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* text = rt->gameObject()->AddComponent<ui::Text>();
    text->SetText("GO 123");
    text->SetFontSize(64);
    text->SetColor(math::Color::white);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(text->mesh().currentVertCount(), 5 * 4); // the space has no quad
    auto* shadow = rt->gameObject()->AddComponent<ui::Shadow>();
    shadow->effectDistance = {3, -3};
    // The distance is a plain field, so assigning it notifies nobody; the text must be marked
    // dirty for its mesh to be rebuilt. No canvas update follows, so the new mesh has to be ready
    // when mesh() is read.
    text->SetVerticesDirty();
    const auto& vh = text->mesh();
    ASSERT_EQ(vh.currentVertCount(), 10 * 4);
    // The first triangle drawn is the shadow's: offset and dark.
    const auto& first = vh.vertices[vh.indices[0]];
    EXPECT_EQ(first.color.r, 0);
    // The glyphs keep vertices 0 to 19 and the shadow uses 20 to 39, yet the index list starts
    // with the shadow, so it is drawn underneath. Subtracting 20 finds the glyph vertex that a
    // shadow vertex was copied from.
    EXPECT_GE(vh.indices[0], 20u);
    EXPECT_NEAR(first.position.x - vh.vertices[vh.indices[0] - 20].position.x, 3.0f, 1e-4f);
    EXPECT_EQ(text->mainTexture(), static_cast<const engine::Texture*>(ui::Font::Default()->atlas().get()));
}

TEST_F(TextLayoutTest, MissingFontFileIsAClearError) {
    try {
        ui::Font::LoadFile("/nonexistent/Nope.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must contain the path, so whoever reads the error knows which file is
        // absent.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Nope.ttf"), std::string::npos);
    }
    // The parentheses matter: they make 64 bytes of value 7, where braces would make a vector of
    // two elements.
    EXPECT_THROW(ui::Font::FromMemory("junk.ttf", std::vector<unsigned char>(64, 7)), std::runtime_error);
}

} // namespace

namespace {

class TextMeshTest : public uitest::UiTest {};

TEST_F(TextMeshTest, AnchorPutsThatPointOfTheBlockAtTheOrigin) {
    auto* go = engine::GameObject::Create("Sign");
    auto* mesh = go->AddComponent<ui::TextMesh>();
    mesh->SetText("123 m");
    mesh->SetFontSize(64);
    mesh->SetCharacterSize(0.5f); // half a world unit per em
    const ui::Font& font = *ui::Font::Default();
    // World units per font pixel: 0.5 / 64 = 0.0078125, so one em of 64 pixels spans half a unit.
    const float k = 0.5f / 64.0f;

    mesh->SetAnchor(ui::TextAnchor::MiddleCenter);
    math::Rect b = mesh->localBounds();
    EXPECT_NEAR(b.center().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.height, font.LineHeight(64) * k, 1e-4f);
    // "123 m" has five characters, but the space produces no quad.
    EXPECT_EQ(mesh->quadCount(), 4);

    mesh->SetAnchor(ui::TextAnchor::LowerLeft);
    b = mesh->localBounds();
    EXPECT_NEAR(b.xMin(), 0.0f, 1e-4f);
    EXPECT_NEAR(b.yMin(), 0.0f, 1e-4f);
    mesh->SetAnchor(ui::TextAnchor::UpperRight);
    b = mesh->localBounds();
    EXPECT_NEAR(b.xMax(), 0.0f, 1e-4f);
    EXPECT_NEAR(b.yMax(), 0.0f, 1e-4f);

    // World bounds follow the transform, for the renderer's culling and sorting.
    go->transform()->SetPosition({0, 2, 30});
    const math::Bounds world = mesh->bounds();
    // The anchor is still UpperRight, so the block's top right corner lies on the object's
    // position: x = 0 and y = 2.
    EXPECT_NEAR(world.max().x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.max().y, 2.0f, 1e-3f);
    EXPECT_NEAR(world.center.z, 30.0f, 1e-3f);
}

TEST_F(TextMeshTest, AReadOutChangingEveryFrameAllocatesNothing) {
    auto* mesh = engine::GameObject::Create("Speed")->AddComponent<ui::TextMesh>();
    char digits[8];
    auto show = [&](int v) {
        std::snprintf(digits, sizeof digits, "%03d", v);
        mesh->SetText(digits);
        return mesh->quadCount();
    };
    // Steps of 7 up to 999 bring each digit into each of the three places, so the measured loop
    // meets no new glyph or longer text.
    for (int v = 0; v < 1000; v += 7)
        show(v); // every digit rasterised once, buffers grown
    // Counting starts when the scope is constructed, so object creation and warm-up have to come
    // before it.
    support::AllocationScope scope;
    int quads = 0;
    for (int v = 100; v < 400; ++v)
        quads += show(v);
    EXPECT_EQ(scope.count(), 0u);
    // Every value from 100 to 399 has three digits, giving 900 quads. The sum confirms that the
    // mesh really was rebuilt on each pass.
    EXPECT_EQ(quads, 300 * 3);
}

} // namespace
