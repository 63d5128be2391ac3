// The log's limits: a line that comes again and again, or a flood of lines, is written a few
// times and then told once with its count, in the file and on standard error alike; a flood of
// refused log-in answers once rotated the log's whole history away in seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "front/sdl_app.h"
#include "engine/runtime/log_limiter.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

struct Flood {
    const char* name;
    int lines;
    double seconds_apart;
    std::string (*line)(int i);
    Lines first_written;  // the first lines written, in order
    size_t written;       // lines written in all, counts included, once the game ends
    Lines counts;         // the count lines among them
};

const std::string kRefused = "facebook: refused a log-in answer without this log-in's state";

const Flood kFloods[] = {
    {"one_line_ten_thousand_times", 10000, 0.0001, [](int) { return kRefused; },
     {kRefused, kRefused, kRefused, kRefused, kRefused}, 6,
     {kRefused + " (and 9995 more times in 10 s)"}},
    {"two_lines_taking_turns", 1000, 0.001, [](int i) { return std::string(i % 2 ? "a" : "b"); },
     {"b", "a", "b", "a", "b", "a", "b", "a", "b", "a"}, 12,
     {"b (and 495 more times in 10 s)", "a (and 495 more times in 10 s)"}},
    {"ten_thousand_different_lines", 10000, 0.0001, [](int i) { return "line " + std::to_string(i); },
     {"line 0", "line 1", "line 2"}, 201, {"log: 9800 more lines left out in 10 s (too many at once)"}},
    // Every window of 10 s holds the line 5 times at most: nothing is held back.
    {"the_same_line_every_two_seconds", 60, 2.0, [](int) { return std::string("saving"); },
     {"saving", "saving", "saving"}, 60, {}},
    // Two windows: the count of the first comes before the first line of the second.
    {"a_burst_in_two_windows", 40, 0.5, [](int) { return std::string("again"); },
     {"again", "again", "again", "again", "again"}, 12,
     {"again (and 15 more times in 10 s)", "again (and 15 more times in 10 s)"}},
};

TEST(LogLimiter, AFloodIsWrittenAFewTimesAndThenToldOnceWithItsCount) {
    for (const Flood& f : kFloods) {
        SCOPED_TRACE(f.name);
        Clock::time_point now = Clock::now();
        LogLimiter limiter([&] { return now; });
        Lines written;
        for (int i = 0; i < f.lines; ++i) {
            for (auto& line : limiter.pass(f.line(i))) written.push_back(line);
            now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(f.seconds_apart));
        }
        for (auto& line : limiter.flush()) written.push_back(line);
        EXPECT_EQ(written.size(), f.written);
        ASSERT_GE(written.size(), f.first_written.size());
        EXPECT_EQ(Lines(written.begin(), written.begin() + static_cast<long>(f.first_written.size())), f.first_written);
        Lines counts;
        std::copy_if(written.begin(), written.end(), std::back_inserter(counts),
                     [](const std::string& l) { return l.find(" in 10 s") != std::string::npos; });
        EXPECT_EQ(counts, f.counts);
    }
}

TEST(LogLimiter, ALineOfMegabytesIsCutShort) {
    LogLimiter limiter;
    Lines out = limiter.pass("friends: " + std::string(3'500'000, 'x'));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), LogLimiter::kLongestLine + std::string("... (3495913 more bytes left out)").size());
    EXPECT_TRUE(out[0].ends_with("... (3495913 more bytes left out)")) << out[0].substr(4000);
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own log: the file and standard error get the same limited lines.
TEST(LogLimiter, TheGamesLogFileAndStandardErrorAreBothLimited) {
    const fs::path dir = fs::temp_directory_path() / ("marbelo-log-limits-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Clock::time_point now = Clock::now();
    ::testing::internal::CaptureStderr();
    {
        SdlApp app(dir, [&] { return now; });
        for (int i = 0; i < 20000; ++i) {
            app.log(kRefused);
            now += std::chrono::microseconds(100);
        }
        app.log("the game ends");
    }
    const std::string on_stderr = ::testing::internal::GetCapturedStderr();
    std::string five;
    for (int i = 0; i < 5; ++i) five += kRefused + "\n";
    const std::string told = five + "the game ends\n" + kRefused + " (and 19995 more times in 10 s)\n";
    EXPECT_EQ(on_stderr, told);
    EXPECT_EQ(read_text(dir / "marbelo.log"), told);
    EXPECT_FALSE(fs::exists(dir / "marbelo.log.1")) << "nothing rotated away";
    fs::remove_all(dir);
}

}  // namespace

}  // namespace marbelo
