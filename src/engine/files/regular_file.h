#pragma once
// Opening the files the game reads (scenes, prefabs, the build list, settings, pictures, fonts,
// the store's log) only when they are regular files of a sensible size. A named pipe would block
// the reader until something wrote to it (forever, for a game that nothing feeds), a device
// could stream without end, and a file of gigabytes would be read whole into memory: each is
// refused with one reason instead, before any byte is read. A phone build, whose files lie inside
// its package, reads them here through SDL_RWFromFile (docs/phone.md).
#include <cstdint>
#include <filesystem>
#include <string>

namespace marbelo {

/// The most bytes the game reads from one file of each kind.
inline constexpr uintmax_t kMaxDataFileBytes = 16u << 20;  ///< build list, scene, prefab, settings
inline constexpr uintmax_t kMaxPictureBytes = 32u << 20;   ///< a sprite's picture
inline constexpr uintmax_t kMaxFontBytes = 64u << 20;      ///< a font

/// Opens `file` read-only when it is a regular file of at most `max_bytes`; never waits, whatever
/// lies at the path. The descriptor (close-on-exec) or -1 with `error` set to one reason:
/// "no such file", "a named pipe, not a regular file", "larger than 16 MB", ...
int open_regular_file(const std::filesystem::path& file, uintmax_t max_bytes, std::string& error);

/// The whole of such a file in `bytes`; false with `error` set, never an exception. A file that
/// grows past `max_bytes` while it is read is refused too.
bool read_regular_file(const std::filesystem::path& file, uintmax_t max_bytes, std::string& bytes,
                       std::string& error);

/// Why open_regular_file() would refuse `file` ("" when it would open it); opens nothing.
std::string regular_file_problem(const std::filesystem::path& file, uintmax_t max_bytes);

}  // namespace marbelo
