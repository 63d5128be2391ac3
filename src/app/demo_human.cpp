/*
 * Judges repeated runs of each level and prints a table row per level, with unfair ends and
 * troubles listed under it. One pass rule serves both the caller's verdict and the row's FAILS
 * mark, so the two agree. Nothing is kept between calls.
 */
#include "app/demo_human.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace marbelo {

namespace {

// A loss can be fair; a timeout, a stop or a level that did not open cannot.
bool fair(const LevelResult& r) { return (r.result == "won" || r.result == "lost") && r.unfair.empty(); }

float median_win_time(const std::vector<LevelResult>& runs) {
    std::vector<float> times;
    for (const LevelResult& r : runs)
        if (r.result == "won") times.push_back(r.time);
    if (times.empty()) return 0.0f;
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    // An even count averages the middle two: 10, 12, 20 and 30 give 16.
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0f;
}

std::string losses(const std::vector<LevelResult>& runs) {
    std::map<std::string, int> by_cause;
    // Losses count by cause, "?" when it is empty, and other ends by their result; the map sorts
    // them, as in "? 1 timeout 2".
    for (const LevelResult& r : runs)
        if (r.result != "won") by_cause[r.result == "lost" ? (r.cause.empty() ? "?" : r.cause) : r.result] += 1;
    std::string out;
    for (const auto& [cause, count] : by_cause) out += (out.empty() ? "" : " ") + cause + " " + std::to_string(count);
    return out.empty() ? "-" : out;
}

}  // namespace

bool human_level_passes(const std::vector<LevelResult>& runs) {
    int wins = 0;
    for (const LevelResult& r : runs) {
        if (!fair(r)) return false;
        if (r.result == "won" && r.stars < 1) return false;
        wins += r.result == "won";
    }
    // A strict majority: 3 wins of 5 pass, 2 of 4 do not, nor does an empty list.
    return !runs.empty() && wins * 2 > static_cast<int>(runs.size());
}

void print_human_table(const std::vector<std::vector<LevelResult>>& levels) {
    std::printf("%-5s %-22s %4s %4s %5s %5s %5s %8s  %s\n", "level", "name", "runs", "wins", "3*", "2*", "1*",
                "median", "losses");
    for (const auto& runs : levels) {
        if (runs.empty()) continue;
        int wins = 0, by_stars[4] = {0, 0, 0, 0};
        for (const LevelResult& r : runs) {
            if (r.result != "won") continue;
            wins += 1;
            // The clamp keeps the index inside the array; a win with 0 stars counts in wins but
            // shows in no star column.
            by_stars[std::clamp(r.stars, 0, 3)] += 1;
        }
        std::printf("%-5d %-22s %4zu %4d %5d %5d %5d %7.2fs  %s%s\n", runs[0].level, runs[0].name.c_str(), runs.size(),
                    wins, by_stars[3], by_stars[2], by_stars[1], median_win_time(runs), losses(runs).c_str(),
                    human_level_passes(runs) ? "" : "  FAILS");
        for (const LevelResult& r : runs) {
            if (!r.unfair.empty()) std::printf("      seed %u: not the ball's own end: %s\n", r.seed, r.unfair.c_str());
            if (!r.trouble.empty()) std::printf("      seed %u: %s\n", r.seed, r.trouble.c_str());
        }
    }
}

}  // namespace marbelo
