#pragma once
// Where the game's own files are, found from the running program's path so that a build tree,
// an installed game and an installed game moved to another prefix all find theirs:
//
//   build tree   build/marbelo          build/assets (a link to the sources' assets),
//                                       build/marbelo-loopback.so
//   installed    PREFIX/bin/marbelo     PREFIX/share/marbelo, PREFIX/lib/marbelo/marbelo-loopback.so
//
// No path of the source tree is compiled in: an installed game never reads the sources.
#include <filesystem>
#include <string_view>

namespace marbelo {

/// The folder of the running program (from /proc/self/exe); empty when the system will not say.
std::filesystem::path program_dir();

/// The game's own assets folder: the first of the candidates above that holds a build list.
/// When none does, the build tree's candidate, so that the error names a place to look.
std::filesystem::path game_assets_dir();

/// The game's own module `file_name` (a shared object it opens with dlopen): beside the program,
/// else in PREFIX/lib/marbelo. The bare name (the loader's own search) when neither exists.
std::filesystem::path game_module_path(std::string_view file_name);

/// The two lookups above for a program in `program_dir` (empty: unknown).
std::filesystem::path assets_dir_from(const std::filesystem::path& program_dir);
std::filesystem::path module_path_from(const std::filesystem::path& program_dir, std::string_view file_name);

}  // namespace marbelo
