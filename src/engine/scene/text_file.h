#pragma once
// Reading the game's own data files (build list, scenes, prefabs) without surprises.
#include <filesystem>
#include <string>

namespace marbelo {

/// The whole text of a regular file. False, never an exception, for a missing file, a folder,
/// a name too long for the system, or a read error.
bool read_text_file(const std::filesystem::path& file, std::string& text);

}  // namespace marbelo
