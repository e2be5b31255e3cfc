/*
 * Writes or copies asset files into a temporary content root, loads them through the asset
 * database and checks the objects, or the error text, that come back. The fixture points the
 * global asset root at that folder and empties the database around each test, because both outlive
 * a single test. Files are written relative to the root, while loads and references between files
 * use the same path with "Assets/" in front. A file therefore has to be in place before the first
 * load that reaches it, directly or through another asset.
 */
#include "game/sound/SoundAssetTypes.h"
#include "game/sound/SoundProperty.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A content root of its own, with the files a test writes.
class SoundAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before SetRoot below replaces it. The root is global state, so TearDown has to hand
        // the old one back to whatever runs next in this process.
        previousRoot = asset::AssetPath::Root();
        // One folder per process and test: ctest runs these tests in parallel processes, whose
        // random seeds are all the same, and each TearDown removes its folder.
        root = fs::temp_directory_path() / ("gr_sound_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Game" / "Sound");
        asset::AssetPath::SetRoot(root.string());
        // The tests reuse paths such as Assets/Game/Sound/splash.wav, so an object still cached
        // from an earlier root could be returned in place of this test's file.
        asset::AssetDatabase::UnloadAll();
        Game::Sound::RegisterAssetTypes();
    }
    void TearDown() override {
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot(previousRoot);
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a following Load reads them. The folder must already exist; SetUp creates only
    // Game/Sound.
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    void CopyShipped(const std::string& name) {
        // Without GR_ASSETS the shipped files are looked up in "assets" under the working
        // directory. copy_file throws when the source is absent or the target already exists,
        // which fails the test at this point.
        const char* assets = std::getenv("GR_ASSETS");
        fs::copy_file(fs::path(assets ? assets : "assets") / "Game" / "Sound" / name,
                      root / "Game" / "Sound" / name);
    }
    std::string previousRoot;
    fs::path root;
};

TEST_F(SoundAssets, ClipsLoadThroughTheAssetDatabaseOnceAndSoundPropertiesReferThemByPath) {
    CopyShipped("splash.wav");
    CopyShipped("music_water.ogg");
    const auto splash = asset::AssetDatabase::Load<const engine::AudioClip>("Assets/Game/Sound/splash.wav");
    ASSERT_NE(splash, nullptr);
    EXPECT_GT(splash->length(), 0.4f);
    // Compares pointers, not contents: the second load has to return the very object the first one
    // made.
    EXPECT_EQ(asset::AssetDatabase::Load<const engine::AudioClip>("Assets/Game/Sound/splash.wav"), splash);
    const auto music =
        asset::AssetDatabase::Load<const engine::AudioClip>("Assets/Game/Sound/music_water.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channels(), 2);

    Write("Game/Sound/Setting.asset",
          R"({"type": "SoundSetting", "fields": {"groundedAudioRequiresMinGroundedSpeed": 7.5}})");
    const asset::LoadedAsset setting = asset::AssetDatabase::Load("Assets/Game/Sound/Setting.asset");
    ASSERT_TRUE(setting);
    const auto record = setting.As<Game::Sound::SoundSetting>();
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->GroundedAudioRequiresMinGroundedSpeed(), 7.5f);
}

TEST_F(SoundAssets, ASoundSetFileIsBuiltWhenLoadedAndStopsAtALostEntry) {
    CopyShipped("splash.wav");
    // Writes P1, P2 and P3 with the indices 10, 20 and 30, all naming the same clip. The lookups
    // below use those indices, not the positions in the list.
    for (int i = 1; i <= 3; ++i)
        Write("Game/Sound/P" + std::to_string(i) + ".asset",
              R"({"type": "SoundProperty", "fields": {"index": )" + std::to_string(10 * i) +
                  R"(, "clip": "Assets/Game/Sound/splash.wav", "volume": 0.5}})");
    // The third entry lost its reference: the set holds the two before it, not the one after.
    Write("Game/Sound/Set.asset", R"({"type": "SoundResourceSet", "fields": {"soundProperties": [
        "Assets/Game/Sound/P1.asset", "Assets/Game/Sound/P2.asset", null, "Assets/Game/Sound/P3.asset"]}})");
    const auto set = asset::AssetDatabase::Load<Game::Sound::SoundResourceSet>("Assets/Game/Sound/Set.asset");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, "Assets/Game/Sound/Set.asset");
    // Asserted instead of expected, because the lines below dereference both results.
    ASSERT_NE(set->GetAudio(10), nullptr);
    ASSERT_NE(set->GetAudio(20), nullptr);
    // P3.asset exists and is valid, so index 30 is absent only because building the set ended at
    // the null in front of it.
    EXPECT_EQ(set->GetAudio(30), nullptr);
    EXPECT_FLOAT_EQ(set->GetAudio(20)->volume, 0.5f);
    EXPECT_NE(set->GetAudio(10)->clip, nullptr);

    // Two entries with one index: the load fails naming the set file.
    Write("Game/Sound/Twice.asset", R"({"type": "SoundResourceSet", "fields": {"soundProperties": [
        "Assets/Game/Sound/P1.asset", "Assets/Game/Sound/P1.asset"]}})");
    try {
        asset::AssetDatabase::Load<Game::Sound::SoundResourceSet>("Assets/Game/Sound/Twice.asset");
        FAIL() << "a set with one index twice loaded";
    } catch (const std::exception& e) {
        // Both the set's path and the clashing index must be in the message. P1 is listed twice,
        // so the index that clashes is 10.
        EXPECT_NE(std::string(e.what()).find("Assets/Game/Sound/Twice.asset"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("index 10"), std::string::npos) << e.what();
    }
}

TEST_F(SoundAssets, ABrokenClipIsAnAssetErrorNamingTheFileAndTheFault) {
    Write("Game/Sound/bad.wav", "RIFF\x04\0\0\0AVI ");
    try {
        asset::AssetDatabase::Load<const engine::AudioClip>("Assets/Game/Sound/bad.wav");
        ADD_FAILURE() << "no error";
    } catch (const asset::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "Assets/Game/Sound/bad.wav: not a WAV file (no RIFF/WAVE header)");
    }
}

} // namespace
