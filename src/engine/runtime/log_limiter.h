#pragma once
// What the game's log lets through, before the lines reach its file and standard error: a line
// that comes again and again (a refused log-in answer a thousand times a second, a failure every
// frame) is written a few times, then counted and told once with its count; a flood of lines of
// any kind is cut the same way; a line of megabytes is cut short. So a flood never rotates the
// log's history away, nor fills a terminal.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marbelo {

class LogLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// Within each window of this long, counted from the first line after the last window:
    static constexpr std::chrono::seconds kWindow{10};
    static constexpr int kRepeatsWritten = 5;    ///< the same line is written this often,
    static constexpr int kLinesWritten = 200;    ///< and this many lines in all.
    static constexpr size_t kLongestLine = 4096;  ///< bytes of one line; the rest is cut

    explicit LogLimiter(Clock clock = {});

    /// The lines to write for `line`: the counts of a window that has ended first, then the line
    /// itself unless it is held back.
    std::vector<std::string> pass(std::string_view line);
    /// The counts of what the current window held back (as the game ends), and a new window.
    std::vector<std::string> flush();

private:
    Clock clock_;
    std::chrono::steady_clock::time_point window_end_{};
    bool window_open_ = false;
    std::map<std::string, int, std::less<>> seen_;  // this window's lines, by text
    std::vector<std::string> held_order_;             // lines held back, in the order first held
    int written_ = 0;
    int left_out_ = 0;  // lines held back by the overall cap
};

}  // namespace marbelo
