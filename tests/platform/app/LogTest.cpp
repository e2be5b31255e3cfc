/*
 * Writes through the static log and compares what captures collect, first one capture at a time
 * and then two side by side.
 */
#include "platform/app/Log.h"
#include "platform/app/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameworkLogTest, CaptureKeepsLevelsAndTextsInOrder) {
    fw::LogCapture capture;
    fw::Log::Info("loaded Lv1");
    fw::Log::Error("missing table Power");
    // Stops the test on a wrong count, before the indexing below.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, fw::Log::Level::Info);
    EXPECT_EQ(capture.lines()[0].text, "loaded Lv1");
    EXPECT_EQ(capture.lines()[1].level, fw::Log::Level::Error);
    EXPECT_EQ(capture.lines()[1].text, "missing table Power");
}

TEST(FrameworkLogTest, ACaptureSeesOnlyWhatIsWrittenWhileItLives) {
    // No capture is alive here, so this line reaches neither list below.
    fw::Log::Info("before");
    // Declared outside the block because the texts must be copied out before the capture is
    // destroyed.
    std::vector<std::string> texts;
    {
        fw::LogCapture capture;
        fw::Log::Info("during");
        texts = capture.texts();
    }
    fw::LogCapture later;
    fw::Log::Info("after");
    EXPECT_EQ(texts, std::vector<std::string>{"during"});
    EXPECT_EQ(later.texts(), std::vector<std::string>{"after"});
}

TEST(FrameworkLogTest, EverySinkReceivesEveryLine) {
    fw::LogCapture a;
    fw::LogCapture b;
    fw::Log::Error("both");
    EXPECT_EQ(a.texts(), std::vector<std::string>{"both"});
    EXPECT_EQ(b.texts(), std::vector<std::string>{"both"});
}

} // namespace
