// The log on disk stays under its cap with one older copy, whatever a run writes into it.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// Whatever the two files held before the game started (a log of 50 MB left by an earlier game, an
// older copy grown by hand), neither is over the cap once the log is open, and what is kept of
// them is their newest lines, whole.
TEST_F(LogFileTest, BothFilesAreHeldToTheCapWhateverTheyHeldBefore) {
    struct Case {
        const char* name;
        size_t log_lines, older_lines;  // lines of 10 bytes ("line 0001\n") each file holds first
        std::string log_after, older_after;
    };
    auto lines = [](size_t from, size_t to) {
        std::string text;
        for (size_t i = from; i < to; ++i) text += "line " + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + "\n";
        return text;
    };
    const Case cases[] = {
        // A cap of 1000 bytes keeps 100 lines: the newest, 400 to 499 of a log of 500.
        {"log_over_the_cap", 500, 0, "a new game\n", lines(400, 500)},
        {"older_copy_over_the_cap", 10, 500, lines(0, 10) + "a new game\n", lines(400, 500)},
        {"both_over_the_cap", 500, 900, "a new game\n", lines(400, 500)},
        {"both_within_the_cap", 10, 20, lines(0, 10) + "a new game\n", lines(0, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        fs::remove(LogFile::older_copy(file_));
        if (c.log_lines) std::ofstream(file_) << lines(0, c.log_lines);
        if (c.older_lines) std::ofstream(LogFile::older_copy(file_)) << lines(0, c.older_lines);
        {
            LogFile log(file_, 1000);
            EXPECT_LE(fs::file_size(LogFile::older_copy(file_)), 1000u);
            ASSERT_TRUE(log.write("a new game"));
        }
        EXPECT_EQ(read_text(file_), c.log_after);
        EXPECT_EQ(read_text(LogFile::older_copy(file_)), c.older_after);
    }
}

// A named pipe where the log should be would hold the game's first line until something read it.
TEST_F(LogFileTest, ANamedPipeAsTheLogIsNeverWritten) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    LogFile log(file_, 1000);
    EXPECT_FALSE(log.ok());
    EXPECT_FALSE(log.write("a line nobody reads"));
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
