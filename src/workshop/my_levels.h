#pragma once
// "My levels": the levels a player imported, kept in the player's folder under levels/. Each is
// kept twice: the shared file as it was imported (<key>.level, its names and proof) and the scene
// the game plays (<key>.json, with the limits its proof set), so playing it reads no proof.
#include <filesystem>
#include <string>
#include <vector>

#include "workshop/level_file.h"
#include "workshop/level_scene.h"

namespace marbelo {

/// Writes `text` as the whole of `file` (its folder made if need be), through a temporary file so
/// that a crash leaves the old file or the new one, never half; false with the reason.
bool write_whole_file(const std::filesystem::path& file, const std::string& text, std::string& reason);

std::filesystem::path my_levels_dir(const std::filesystem::path& player_folder);

/// The key a level is kept under: from its pieces and names, so one level imported twice is
/// kept once ("l" and 16 hex digits; no key of the shipped levels looks like it).
std::string my_level_key(const EditState& level);
/// True for a key my_level_key() could have made (nothing that reaches outside the folder).
bool is_my_level_key(const std::string& key);

/// Writes the level's two files; false with the reason when they cannot be written.
bool add_my_level(const std::filesystem::path& player_folder, const std::string& key, const LevelFile& file,
                  const LevelLimits& limits, std::string& reason);

struct MyLevel {
    std::string key;
    EditState level;
};

/// The player's levels, by key; a file that is no good is passed over.
std::vector<MyLevel> my_levels(const std::filesystem::path& player_folder, const std::filesystem::path& data_dir);

/// The scene text of the level kept under `key`; false with the reason when there is none.
bool my_level_scene(const std::filesystem::path& player_folder, const std::string& key, std::string& text,
                    std::string& reason);

}  // namespace marbelo
