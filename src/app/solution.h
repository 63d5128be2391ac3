#pragma once
// A level's shipped solution: the route a player takes, as the level's scene file gives it
// under "solution" (docs/scene-format.md). The demo pilot plays it with the keyboard axes.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"

namespace marbelo {

struct SolutionStep {
    enum class Kind { Roll, Wait, Press, Tap };
    Kind kind = Kind::Roll;
    Vec2 to;                // Roll: the waypoint
    float within = 0.35f;   // Roll: reached once the ball is this close
    float speed = 0.0f;     // Roll: the most the pilot lets the ball go there (0: its top speed)
    bool stop = false;      // Roll: also slow down to rest on the waypoint before going on
    float seconds = 0.0f;   // Wait: game time to hold the ball where it is
    std::string path;       // Press: a button; Tap: a scene object
};

struct Solution {
    std::vector<SolutionStep> steps;
};

/// Reads the "solution" of a scene document; nothing when it has none. Mistakes go to `errors`
/// as "solution[3]: reason" lines.
std::optional<Solution> parse_solution(const nlohmann::json& scene, std::vector<std::string>& errors);
/// The solution in a scene file of a data folder; nothing (with `errors`) when unreadable.
std::optional<Solution> load_solution(const std::filesystem::path& data_dir, const std::filesystem::path& file,
                                      std::vector<std::string>& errors);

}  // namespace marbelo
