#pragma once
// Reading the game's own files without surprises. Every read of them goes through
// read_text_file: the build list, scenes, prefabs, settings, the levels' solutions, and the
// pictures' bytes (which SDL_image then decodes from memory). A phone build, whose files live
// inside its package, reads them here through SDL_RWFromFile and nowhere else.
#include <filesystem>
#include <string>

namespace marbelo {

/// The whole content of a regular file, byte for byte. False, never an exception, for a missing file, a folder,
/// a name too long for the system, or a read error.
bool read_text_file(const std::filesystem::path& file, std::string& text);

}  // namespace marbelo
