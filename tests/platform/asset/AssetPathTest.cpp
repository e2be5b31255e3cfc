/*
 * Checks how asset paths such as "Assets/Game/x.asset" map to files under the content root and
 * back, which paths are refused, and how AssetFile reads, writes and lists through that mapping.
 * The path tests work on strings and the static root; the file test runs in the fixture's
 * temporary content root.
 */
#include "AssetTestSupport.h"

#include "platform/asset/AssetError.h"
#include "platform/asset/AssetFile.h"

#include <cstdlib>

using asset::AssetError;
using asset::AssetFile;
using asset::AssetPath;

TEST(AssetPathTest, GameFolderMapsOntoTheRootAndTheTestRootComesFromTheEnvironment) {
    // Must come first and must stop the test: building a std::string from a null getenv result
    // below is undefined.
    ASSERT_NE(std::getenv("GR_ASSETS"), nullptr);
    EXPECT_EQ(AssetPath::Root(), std::getenv("GR_ASSETS"));
    EXPECT_EQ(AssetPath::ToFilePath("Assets/Game/Setting/GameSetting.asset"),
              std::string(std::getenv("GR_ASSETS")) + "/Game/Setting/GameSetting.asset");
    AssetPath::SetRoot("/content/");
    EXPECT_EQ(AssetPath::ToFilePath("Assets/Game/Table/Power.bytes"), "/content/Game/Table/Power.bytes");
    EXPECT_EQ(AssetPath::FromFilePath("/content/Game/Table/Power.bytes"), "Assets/Game/Table/Power.bytes");
    EXPECT_EQ(AssetPath::FromFilePath("/elsewhere/x.bytes"), "");
    // The root is static, so the override has to go before another test runs.
    AssetPath::SetRoot({});
}

TEST(AssetPathTest, PathsThatCouldLeaveTheContentRootAreRefused) {
    struct Case {
        const char* path;
        bool valid;
    };
    // Paths are refused by form, not by where they lead: "Assets/./x" would stay inside the root
    // and is still invalid.
    const Case cases[] = {
        {"Assets/Game/Scene/Lv1.scene", true},
        {"Assets/Game/../../etc/passwd", false},
        {"Assets/../x", false},
        {"Assets/Game//x", false},
        {"Assets/./x", false},
        {"/etc/passwd", false},
        {"Game/x.asset", false},
        {"Assets/Game\\x", false},
        {"Assets/C:/x", false},
        {"Assets/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetPath::IsValid(c.path), c.valid) << c.path;
        if (!c.valid) {
            EXPECT_THROW(AssetPath::ToFilePath(c.path), AssetError) << c.path;
        }
    }
}

TEST(AssetPathTest, ExtensionIsTheLastSuffixOfTheFileName) {
    EXPECT_EQ(AssetPath::Extension("Assets/Game/Entity/Car.prefab"), ".prefab");
    EXPECT_EQ(AssetPath::Extension("Assets/Game/a.b/file"), "");
    EXPECT_EQ(AssetPath::Extension("Assets/Game/x.tar.gz"), ".gz");
}

class AssetFileTest : public assettest::ContentFixture {};

TEST_F(AssetFileTest, ReadsWritesAndListsThroughTheFileLayer) {
    // The length 3 is needed because the text starts with a zero byte, where a plain C string
    // would end.
    AssetFile::WriteAll("Assets/Game/a.bytes", std::string("\0\1\2", 3));
    Write("Assets/Game/Sub/b.asset", "{}");
    EXPECT_TRUE(AssetFile::Exists("Assets/Game/a.bytes"));
    EXPECT_FALSE(AssetFile::Exists("Assets/Game/none.bytes"));
    EXPECT_FALSE(AssetFile::Exists("Assets/Game/../x"));
    EXPECT_EQ(AssetFile::ReadAll("Assets/Game/a.bytes"), std::string("\0\1\2", 3));
    // Listing goes into subfolders and gives sorted paths: "S" sorts before "a" by character code.
    EXPECT_EQ(AssetFile::List("Assets/Game"),
              (std::vector<std::string>{"Assets/Game/Sub/b.asset", "Assets/Game/a.bytes"}));
    try {
        AssetFile::ReadAll("Assets/Game/none.bytes");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.where().file, "Assets/Game/none.bytes");
        EXPECT_NE(std::string(e.what()).find("no such asset file"), std::string::npos) << e.what();
    }
}
