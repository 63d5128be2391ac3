#pragma once
// The shared level file: one JSON file holding a workshop level and the run that proves it.
// An imported file is untrusted: it is read within a size limit, every value is checked, its
// pieces may name only the shipped piece prefabs, and the scene is made from those pieces by the
// game itself, so nothing in the file is loaded as written or run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "workshop/edit_level.h"

namespace marbelo {

class ComponentRegistry;
class World;

/// The most bytes a level file may have (a level is a few kB, its proof run tens of kB).
inline constexpr uintmax_t kMaxLevelFileBytes = 1u << 20;
/// What a level file starts with, and the version of its layout.
inline constexpr const char* kLevelFileTag = "marbelo-level";
inline constexpr int kLevelFileVersion = 1;

/// Why a piece may not take `value` in the field `key` ("Class.field", or "Child:Class.field"), ""
/// when it may: a number, a text, a flag or a short list of those, never an object (a button's
/// operations are written as objects, and a shared level runs none).
std::string field_problem(const std::string& key, const nlohmann::json& value);
/// Why a level's name cannot be shared (too long, a control character), "" when it can.
std::string name_problem(const std::string& name);

/// The level's pieces and names as JSON, and back. The reading checks every key and value;
/// false with one reason ("pieces[3].prefab: no such piece prefab") on the first mistake.
nlohmann::json level_to_json(const EditState& level);
bool level_from_json(const nlohmann::json& j, const std::filesystem::path& data_dir, EditState& level,
                     std::string& reason);

/// The text of a level file: the level and its proof run (the run file's bytes).
std::string level_file_text(const EditState& level, const std::string& proof_run);

struct LevelFile {
    EditState level;
    std::string proof_run;  // the run file's bytes
};

/// Reads a level file's text: the level (checked as level_from_json does) and its proof.
/// Nothing, with `reason`, for anything else.
std::optional<LevelFile> read_level_file_text(std::string_view text, const std::filesystem::path& data_dir,
                                              std::string& reason);

/// Plays the proof run against the level's scene file; "" when it wins with every star, else why not.
using ProofCheck = std::function<std::string(const nlohmann::json& scene, const std::string& proof_run)>;

/// The import of a level file's text: read_level_file_text(), the level passing check_level()
/// and its proof passing `proof`. The level, or nothing with a one-line reason.
std::optional<LevelFile> import_level_text(std::string_view text, const std::filesystem::path& data_dir, World& world,
                                           const ComponentRegistry& registry, const ProofCheck& proof,
                                           std::string& reason);

/// The whole import: the file read as a regular file within kMaxLevelFileBytes, then
/// import_level_text().
std::optional<LevelFile> import_level_file(const std::filesystem::path& file, const std::filesystem::path& data_dir,
                                           World& world, const ComponentRegistry& registry, const ProofCheck& proof,
                                           std::string& reason);

}  // namespace marbelo
