#pragma once
// Application services without a screen: the log goes to memory (and standard error when
// asked), links and captures are remembered, the clock is the machine's.
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"

namespace marbelo {

/// The machine's local date and time, as every front end reports it.
LocalTime machine_local_time();

class HeadlessApp final : public AppServices {
public:
    void open_url(std::string_view url) override { last_url = std::string(url); }
    void quit() override { quit_requested = true; }
    void keep_screen_awake() override { screen_kept_awake = true; }
    void capture_screen(std::string_view file_name) override { captures.emplace_back(file_name); }
    LocalTime local_time() const override { return fixed_time ? *fixed_time : machine_local_time(); }
    void log(std::string_view line) override;

    std::optional<LocalTime> fixed_time;  // the clock tests set; else the machine's
    bool echo_log = false;  // also write each line to standard error
    std::vector<std::string> log_lines;  // the latest kRecentKept lines (engine/recent_lines.h)
    size_t log_lines_dropped = 0;         // lines logged before the first one log_lines holds
    std::string last_url;
    std::vector<std::string> captures;
    bool quit_requested = false;
    bool screen_kept_awake = false;
};

}  // namespace marbelo
