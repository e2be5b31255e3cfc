// A process killed while it saves: whatever the moment, the file afterwards reads as the record it
// held before or the one being written, never as something else or nothing.

#include "game/data/SaveFile.h"
#include "platform/engine/DataFile.h"
#include "platform/math/Random.h"
#include "tests/game/data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

using Game::PersistenceData;
using Game::SaveFile;

namespace {

// Two records of different lengths, so a torn write cannot pass for either.
PersistenceData Record(int n) {
    PersistenceData d;
    d.dataVersion = 1;
    d.coinNum = n;
    for (int level = 0; level < (n % 2 ? 40 : 3); ++level)
        d.HighestScore[level] = level * n;
    return d;
}

TEST(SaveFileKill, AKilledSaveLeavesTheOldOrTheNewRecord) {
    GameTest::ScratchFolder folder;
    const std::string path = folder.File("save.dat");
    const std::vector<std::uint8_t> key = {'k', 'e', 'y'};
    SaveFile::Write(path, Record(0), key);
    math::Random random(20261224);
    int lastSeen = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves records lastSeen+1, lastSeen+2, ... until it is killed.
            for (int n = lastSeen + 1;; ++n)
                SaveFile::Write(path, Record(n), key);
        }
        ::usleep(static_cast<useconds_t>(random.NextRange(0, 3000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Decode throws when the file is neither record's complete text.
        const SaveFile::Parsed parsed = SaveFile::Decode(GameTest::ScratchFolder::Read(path), key);
        const int n = parsed.record.coinNum;
        ASSERT_GE(n, lastSeen) << "round " << round;
        ASSERT_EQ(parsed.record, Record(n)) << "round " << round;
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0) << "the child never completed a save";
    // What the killed writers left behind goes at the next load; the save stays.
    engine::DataFile::RemoveStaleTemporaries(path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
