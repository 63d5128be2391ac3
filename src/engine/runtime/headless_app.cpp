/*
 * Fills a LocalTime from the system clock and keeps a bounded log in memory.
 */
#include "engine/runtime/headless_app.h"

#include <ctime>
#include <iostream>

#include "engine/runtime/recent_lines.h"

namespace marbelo {

LocalTime machine_local_time() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 give 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void HeadlessApp::log(std::string_view line) {
    add_recent(log_lines, log_lines_dropped, line);
    if (echo_log) std::cerr << line << '\n';
}

}  // namespace marbelo
