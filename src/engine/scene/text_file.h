#pragma once
// Reading the game's own data files (build list, scenes, prefabs, settings) without surprises.
#include <filesystem>
#include <string>

namespace marbelo {

/// The whole text of a regular file of at most 16 MB (engine/regular_file.h). False, never an
/// exception and never a wait, for a missing file, a folder, a named pipe or a device, a file
/// too large, a name too long for the system, or a read error; `error` says which.
bool read_text_file(const std::filesystem::path& file, std::string& text, std::string& error);
bool read_text_file(const std::filesystem::path& file, std::string& text);

}  // namespace marbelo
