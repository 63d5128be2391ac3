#pragma once
// The fingerprint of a level as a run saw it: its scene file and every prefab it places
// (and the prefabs those place), so a run of a level that changed since is never played wrong.
#include <cstdint>
#include <filesystem>
#include <string>

namespace marbelo {

/// FNV-1a (64-bit) over the files' bytes; 0 when the scene file cannot be read.
uint64_t level_hash(const std::filesystem::path& data_dir, const std::string& scene_file);
/// The same for a level that is no file of the game (a workshop level): its scene text under
/// its label, and the prefabs it places.
uint64_t level_text_hash(const std::filesystem::path& data_dir, const std::string& label, const std::string& scene_text);

}  // namespace marbelo
