// The log on disk stays under its cap with one older copy, whatever a run writes into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/store/log_file.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("marbelo-log-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "marbelo.log";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_, file_;
};

// A fault that logs every frame for hours: the two files together never pass twice the cap,
// and the newest lines are always there, in order.
TEST_F(LogFileTest, AFloodOfLinesKeepsTheNewestUnderTheCapWithOneOlderCopy) {
    constexpr uintmax_t cap = 1000;
    LogFile log(file_, cap);
    ASSERT_TRUE(log.ok());
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(log.write("save failed, line " + std::to_string(i)));
        ASSERT_LE(fs::file_size(file_), cap);
    }
    EXPECT_LE(fs::file_size(LogFile::older_copy(file_)), cap);
    EXPECT_GT(fs::file_size(LogFile::older_copy(file_)), cap / 2) << "the older copy is a full file";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "one log and one older copy, nothing more";

    const std::string current = read_text(file_), older = read_text(LogFile::older_copy(file_));
    EXPECT_TRUE(current.ends_with("save failed, line 4999\n"));
    // The older copy ends just where the current one starts.
    const std::string first_current = current.substr(0, current.find('\n'));
    const int first = std::stoi(first_current.substr(first_current.rfind(' ') + 1));
    EXPECT_TRUE(older.ends_with("save failed, line " + std::to_string(first - 1) + "\n")) << older;
}

TEST_F(LogFileTest, ALogLeftOverTheCapByAnEarlierGameMovesAsideWithTheFirstLine) {
    std::ofstream(file_) << std::string(5000, 'o') << '\n';
    LogFile log(file_, 1000);
    ASSERT_TRUE(log.write("a new game"));
    EXPECT_EQ(read_text(file_), "a new game\n");
    EXPECT_EQ(fs::file_size(LogFile::older_copy(file_)), 5001u);
}

TEST_F(LogFileTest, ARunAppendsToWhatTheLastOneWroteAndALongLineIsCutToFit) {
    { LogFile(file_, 100).write("the last run"); }
    LogFile log(file_, 100);
    log.write("this run");
    EXPECT_EQ(read_text(file_), "the last run\nthis run\n");
    log.write(std::string(500, 'x'));
    EXPECT_EQ(read_text(file_), std::string(99, 'x') + "\n");
    EXPECT_EQ(read_text(LogFile::older_copy(file_)), "the last run\nthis run\n");
}

}  // namespace

}  // namespace marbelo
