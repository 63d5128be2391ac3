#pragma once
// The workshop's level as a scene file the game already reads (the shipped levels' layout), and
// the checks a level must pass before it is saved: the loader's own, and those of the board.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "workshop/edit_level.h"

namespace marbelo {

class ComponentRegistry;
class World;

/// The three time limits of the level's rating, in whole seconds: 3 stars, 2 stars, the last one.
using LevelLimits = std::array<int, 3>;
/// Before the level is proven: roomy limits that a test play always fits.
inline constexpr LevelLimits kUnprovenLimits = {60, 120, 1000000000};
/// From the author's winning time: 3 stars within 1.3 times it, 2 stars within twice it.
LevelLimits limits_from_time(float seconds);

/// A board coordinate as a file writes it: -3.2, not the float's -3.2000000476837.
double grid_value(float v);

/// The label scene lines of a workshop level start with.
inline constexpr const char* kWorkshopFileLabel = "workshop.json";

/// The name the piece at `index` has in the scene file ("Wall_3", "Food_1", "Hole").
std::string scene_name_of(const EditState& level, size_t index);
/// The scene file of the level.
nlohmann::json level_scene(const EditState& level, const LevelLimits& limits);

/// One reason the level cannot be saved; `piece` is the piece it marks, or -1 for the level.
struct LevelProblem {
    int piece = -1;
    std::string message;
};

/// Every reason the level cannot be saved: the board's checks (a piece outside the walls, no
/// hole or ball, no star, solids overlapping at the start), then the loader's lines for the
/// scene it makes (read in `world`, which keeps nothing of it). Empty when it can be saved.
std::vector<LevelProblem> check_level(const EditState& level, World& world, const ComponentRegistry& registry,
                                      const std::filesystem::path& data_dir);

/// True for a name of a piece prefab in data_dir/prefabs/pieces ("bouncer"): lower-case letters,
/// digits and '_' only, so no name reaches outside that folder.
bool is_piece_prefab(const std::filesystem::path& data_dir, const std::string& name);

}  // namespace marbelo
