/*
 * Puts atomic writes, whole-file reads, moves, line appends and the removal of leftover temporary
 * files to work on a real directory. The fixture gives each test a folder named after it and one
 * path inside, which does not exist until the test writes it. Results are checked through DataFile
 * and also by looking at the folder, so a stray or missing file shows up even when the returned
 * value is right.
 */
#include "platform/engine/DataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::DataFile;

namespace {

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("gearrush-datafile-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed before TearDown leaves its folder behind; old files in it would
        // upset the missing-file and entry-count checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "save.dat").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
    fs::path folder;
    std::string file;
};

TEST_F(DataFileTest, AWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    DataFile::WriteAtomically(file, Bytes("a much longer first content"));
    DataFile::WriteAtomically(file, Bytes("short"));
    EXPECT_EQ(DataFile::ReadAll(file), Bytes("short"));
    // The target is the one entry allowed; a temporary file left beside it would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DataFileTest, AMissingFileIsNoFileAndAnEmptyOneIsEmpty) {
    // The optional tells absent from empty: no value here, a value holding zero bytes further
    // down.
    EXPECT_FALSE(DataFile::ReadAll(file).has_value());
    DataFile::WriteAtomically(file, {});
    ASSERT_TRUE(DataFile::ReadAll(file).has_value());
    EXPECT_TRUE(DataFile::ReadAll(file)->empty());
}

TEST_F(DataFileTest, AWriteIntoAMissingFolderFailsNamingTheFile) {
    const std::string nowhere = (folder / "gone" / "save.dat").string();
    try {
        DataFile::WriteAtomically(nowhere, Bytes("x"));
        ADD_FAILURE() << "reported success";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere), std::string::npos) << e.what();
    }
}

TEST_F(DataFileTest, MoveReplacesTheTargetAndReportsWhyItCannot) {
    DataFile::WriteAtomically(file, Bytes("old"));
    DataFile::WriteAtomically(file + ".corrupt", Bytes("older"));
    std::string error;
    ASSERT_TRUE(DataFile::Move(file, file + ".corrupt", error));
    EXPECT_EQ(DataFile::ReadAll(file + ".corrupt"), Bytes("old"));
    // The first move took the source away, so the second has nothing to move. That comes back as
    // false with a reason, not as an exception.
    EXPECT_FALSE(DataFile::Move(file, file + ".corrupt", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DataFileTest, TemporaryFilesOfDeadWritersAreRemovedAndLiveOnesKept) {
    // A writer that died: fork a child that exits at once, so its id is known not to run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips exit handlers and the flushing of inherited stdio buffers, so the child cannot
    // repeat any of the parent's output.
    if (child == 0) ::_exit(0);
    // The child must be reaped: until then it is a zombie whose id still exists to a probe such as
    // kill(pid, 0).
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = file + ".tmp." + std::to_string(child);
    const std::string live = file + ".tmp." + std::to_string(::getpid());
    for (const std::string& f : {dead, live, file + ".tmp.notapid", file + ".corrupt"})
        std::ofstream(f) << "x";
    EXPECT_EQ(DataFile::RemoveStaleTemporaries(file), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(file + ".tmp.notapid"));
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(DataFile::RemoveStaleTemporaries((folder / "gone" / "save.dat").string()), 0);
}

TEST_F(DataFileTest, LinesAreAppended) {
    DataFile::AppendLine(file, "{\"a\":1}");
    DataFile::AppendLine(file, "{\"b\":2}");
    // The first call creates the file, and the newline after each record comes from AppendLine.
    EXPECT_EQ(DataFile::ReadAll(file), Bytes("{\"a\":1}\n{\"b\":2}\n"));
}

} // namespace
