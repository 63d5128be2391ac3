/*
 * Each line goes through pass, which closes an expired window through flush, cuts the line, counts
 * it by its cut text, and then writes it, holds it or leaves it out. No timer runs here: a window
 * ends when a later line arrives past its end or when flush is called. flush clears the counts and
 * closes the window, so pass runs it before opening the next one.
 */
#include "engine/runtime/log_limiter.h"

namespace marbelo {

namespace {

// Beyond this many different lines in a window, new ones count only against the overall cap:
// a flood of lines that all differ must not grow the table either.
constexpr size_t kLinesRemembered = 1000;

std::string cut(std::string_view line) {
    if (line.size() <= LogLimiter::kLongestLine) return std::string(line);
    return std::string(line.substr(0, LogLimiter::kLongestLine)) + "... (" +
           std::to_string(line.size() - LogLimiter::kLongestLine) + " more bytes left out)";
}

}  // namespace

LogLimiter::LogLimiter(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

std::vector<std::string> LogLimiter::pass(std::string_view raw) {
    const auto now = clock_();
    std::vector<std::string> out;
    if (window_open_ && now >= window_end_) out = flush();
    if (!window_open_) {
        window_open_ = true;
        window_end_ = now + kWindow;
    }
    // Counting goes by the cut text, so long lines with the same first 4096 bytes and the same
    // length count as one.
    std::string line = cut(raw);
    auto it = seen_.find(line);
    // Once the table is full, a new line gets no entry and counts as seen once each time, so only
    // the overall cap can stop it.
    if (it == seen_.end() && seen_.size() < kLinesRemembered) it = seen_.emplace(line, 0).first;
    const int times = it != seen_.end() ? ++it->second : 1;
    if (times > kRepeatsWritten) {
        // Queued once, at the sixth occurrence; seven in one window end as "(and 2 more times in
        // 10 s)".
        if (times == kRepeatsWritten + 1) held_order_.push_back(line);
    } else if (written_ >= kLinesWritten) {
        ++left_out_;
    } else {
        ++written_;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> LogLimiter::flush() {
    std::vector<std::string> out;
    const std::string window = std::to_string(kWindow.count()) + " s";
    for (const std::string& line : held_order_) {
        const int more = seen_[line] - kRepeatsWritten;
        out.push_back(line + " (and " + std::to_string(more) + (more == 1 ? " more time" : " more times") + " in " +
                      window + ")");
    }
    if (left_out_ > 0)
        out.push_back("log: " + std::to_string(left_out_) + (left_out_ == 1 ? " more line" : " more lines") +
                      " left out in " + window + " (too many at once)");
    seen_.clear();
    held_order_.clear();
    written_ = 0;
    left_out_ = 0;
    window_open_ = false;
    return out;
}

}  // namespace marbelo
