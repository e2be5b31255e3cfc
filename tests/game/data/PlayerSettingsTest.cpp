/*
 * Checks player settings in the places they must agree: the values the system holds, the JSON file
 * and the volumes on the audio mixer. Creating the system reads the file and applies the volumes;
 * a setter that changes a value updates the file and announces it with an event. Bad input is
 * treated by where it comes from: setters clamp, a file that cannot be parsed is moved aside, and
 * a readable file loses just its bad fields. The last test covers the JSON conversion alone,
 * without the fixture.
 */
#include "game/data/PlayerSettings.h"
#include "game/core/SystemEntry.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/entity/OnPlayerSettingsChangedEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/AudioMixer.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Game::PlayerSettings;
using Game::PlayerSettingsFile;
using Game::SystemBase;
using Game::GameSystem::PlayerSettingsSystem;

namespace {

class PlayerSettingsTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The mixer is static, so volumes from an earlier test could otherwise satisfy the checks
        // here. TearDown resets it again for whatever runs next.
        engine::AudioMixer::Reset();
        events = frameworkObject->AddComponent<fw::EventComponent>();
        RunFrame();
        path = folder.File("settings.json");
    }
    void TearDown() override {
        engine::AudioMixer::Reset();
        GameCoreFixture::TearDown();
    }
    PlayerSettingsSystem* Create() { return SystemBase::Create<PlayerSettingsSystem>(path); }
    std::string FileText() const {
        const auto bytes = GameTest::ScratchFolder::Read(path);
        return {bytes.begin(), bytes.end()};
    }

    GameTest::ScratchFolder folder;
    fw::EventComponent* events = nullptr;
    std::string path;
};

TEST_F(PlayerSettingsTest, ChangesReachTheFileTheMixerAndTheNextLaunch) {
    auto* settings = Create();
    EXPECT_EQ(settings->Settings(), PlayerSettings{});
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing written until the player changes something
    int changes = 0;
    // Adds 1 when From recognises the event and 0 when it gives null.
    struct Counter {
        int* n;
        void On(const void*, fw::GameEventArgs& e) {
            *n += Game::GameEvent::OnPlayerSettingsChangedEventArgs::From(e) != nullptr;
        }
    } counter{&changes};
    events->Subscribe(Game::GameEvent::OnPlayerSettingsChangedEventArgs::UniqueId(),
                      fw::GameEventHandler::Bind<&Counter::On>(&counter));

    settings->SetMusicVolume(0.25f);
    settings->SetEffectsVolume(0.5f);
    settings->SetVibration(false);
    settings->SetQuality(2);
    settings->SetShiftTimingOffsetMs(70);
    settings->SetShiftTimingOffsetMs(70); // the same value: no write, no event
    // The mixer follows the setters at once, before a frame has run; the events are counted after
    // one.
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Effects), 0.5f);
    // 70 ms / 1000 = 0.07 s.
    EXPECT_FLOAT_EQ(settings->ShiftTimingOffsetSeconds(), 0.07f);
    RunFrame();
    // Six setter calls, one of them repeating the value 70, make five events.
    EXPECT_EQ(changes, 5);
    EXPECT_NE(FileText().find("\"shiftTimingOffsetMs\": 70"), std::string::npos) << FileText();

    // A restart: a new store reads the same file and puts the volumes back on the mixer.
    Game::SystemEntry::RemoveSystem(PlayerSettingsSystem::UniqueId());
    // Without this the old volumes would still be on the mixer, and the checks below would pass
    // even if loading applied nothing.
    engine::AudioMixer::Reset();
    settings = Create();
    const PlayerSettings expected{0.25f, 0.5f, false, 2, 70};
    EXPECT_EQ(settings->Settings(), expected);
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Effects), 0.5f);
    // The handler was bound to the address of a local, so it has to go before the test returns.
    events->Unsubscribe(Game::GameEvent::OnPlayerSettingsChangedEventArgs::UniqueId(),
                        fw::GameEventHandler::Bind<&Counter::On>(&counter));
}

TEST_F(PlayerSettingsTest, ValuesOutOfRangeAreClampedOnTheWayIn) {
    auto* settings = Create();
    // Setters bring a value to the nearest bound and do not refuse it: 3.0 becomes 1.0 and -1.0
    // becomes 0.0. The offset of 5000 stops at its named maximum, and a quality of -7 comes back
    // as QualityAuto.
    settings->SetMusicVolume(3.0f);
    settings->SetEffectsVolume(-1.0f);
    settings->SetShiftTimingOffsetMs(5000);
    settings->SetQuality(-7);
    EXPECT_FLOAT_EQ(settings->Settings().musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(settings->Settings().effectsVolume, 0.0f);
    EXPECT_EQ(settings->Settings().shiftTimingOffsetMs, PlayerSettings::MaxShiftTimingOffsetMs);
    EXPECT_EQ(settings->Settings().quality, PlayerSettings::QualityAuto);
}

// Files that cannot be read at all: the defaults, one error line naming the file and the reason,
// the file moved aside so the player's next change does not destroy it.
TEST_F(PlayerSettingsTest, AnUnreadableFileGivesTheDefaultsWithALogLine) {
    struct Case {
        const char* bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"musicVolume\": 0.3,", "not JSON"},
        {"[1, 2, 3]", "the root is not a JSON object"},
        {"", "not JSON"},
        {"\xff\xfe\x00garbage", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        GameTest::ScratchFolder::Write(
            path, std::string(c.bytes, c.bytes + std::char_traits<char>::length(c.bytes)));
        // Created anew in each round and before the system, so it catches the line logged while
        // loading and the count of 1 covers this round alone.
        fw::LogCapture log;
        auto* settings = Create();
        EXPECT_EQ(settings->Settings(), PlayerSettings{});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, fw::Log::Level::Error);
        EXPECT_NE(log.lines()[0].text.find(path + " cannot be read (" + c.reason), std::string::npos)
            << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("using the default settings"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
        // The defaults are not written back on loading; the path stays empty until a setting
        // changes.
        EXPECT_FALSE(std::filesystem::exists(path));
        // The next round needs a system that loads again. The moved file goes too, or it would
        // satisfy the next round's check without a new move.
        Game::SystemEntry::RemoveSystem(PlayerSettingsSystem::UniqueId());
        std::filesystem::remove(path + ".corrupt");
    }
}

// A readable file with bad fields keeps what is good; each bad field is named and keeps its default.
TEST_F(PlayerSettingsTest, BadFieldsKeepTheirDefaultsOneLineEach) {
    // Loading is stricter than setting: a volume of 1.5 is refused and gives the default 0.8,
    // where SetMusicVolume would clamp it to 1. A quality of 1.5 is not rounded either. The
    // unknown key passes without a warning, so three bad fields make three lines.
    GameTest::ScratchFolder::Write(path, R"({"musicVolume": 1.5, "effectsVolume": 0.4, "vibration": "yes",
        "quality": 1.5, "shiftTimingOffsetMs": 40, "somethingNew": 1})");
    fw::LogCapture log;
    auto* settings = Create();
    // From the file come 0.4 and 40; the other three are defaults.
    const PlayerSettings expected{0.8f, 0.4f, true, PlayerSettings::QualityAuto, 40};
    EXPECT_EQ(settings->Settings(), expected);
    const auto texts = log.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find(path + ": \"musicVolume\" is not a volume from 0 to 1"), std::string::npos)
        << texts[0];
    EXPECT_NE(texts[1].find("\"vibration\" is not true or false"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("\"quality\" is not a whole number"), std::string::npos) << texts[2];
    EXPECT_TRUE(std::filesystem::exists(path)); // nothing moved: the file was ours
}

TEST(PlayerSettingsFile, RoundTripsEveryFieldAndMissingKeysKeepDefaults) {
    // A negative offset is a valid value and must survive the trip with its sign.
    const PlayerSettings chosen{0.1f, 0.9f, false, 0, -40};
    EXPECT_EQ(PlayerSettingsFile::FromJson(PlayerSettingsFile::ToJson(chosen)).settings, chosen);
    // A missing key is not an error: unlike a bad value, it leaves the default without a warning.
    const auto parsed = PlayerSettingsFile::FromJson(R"({"vibration": false})");
    PlayerSettings expected;
    expected.vibration = false;
    EXPECT_EQ(parsed.settings, expected);
    EXPECT_TRUE(parsed.warnings.empty());
}

} // namespace
