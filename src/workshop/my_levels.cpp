/*
 * Keeps the player's levels in one folder, as a pair of files per key: a .level file with the
 * level and its proof, and a .json scene. The key is a hash of the level's content, so the same
 * level leads to the same pair. Listing reads the .level files, opening reads the scene, and both
 * accept only names of the key's form.
 */
#include "workshop/my_levels.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/files/regular_file.h"

namespace marbelo {

namespace fs = std::filesystem;

namespace {

// The temporary file lies beside the target, so the rename stays on one file system. The inner
// block closes the stream before the rename, and flush() brings out write errors that buffering
// would hide. A leftover ends in .tmp, which my_levels() passes over.
bool write_file(const fs::path& file, const std::string& text) {
    fs::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);  // a crash leaves the old file or the new, never half
    return !ec;
}

}  // namespace

bool write_whole_file(const fs::path& file, const std::string& text, std::string& reason) {
    std::error_code ec;
    // The error code is not read: a folder that could not be made shows up as a failed write just
    // below.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (!write_file(file, text)) {
        reason = "cannot write " + file.string();
        return false;
    }
    return true;
}

fs::path my_levels_dir(const fs::path& player_folder) { return player_folder / "levels"; }

// A 64-bit FNV-1a hash of the level's JSON, where the multiplication wraps by design. Names and
// pieces count, the proof run does not, so a new run of the same level keeps the key.
std::string my_level_key(const EditState& level) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char b : level_to_json(level).dump()) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    // Room for 'l', 16 digits and the closing zero, 18 in all. The zero padding keeps each key at
    // the 17 characters that is_my_level_key() expects.
    char key[20];
    std::snprintf(key, sizeof key, "l%016llx", static_cast<unsigned long long>(hash));
    return key;
}

// With only 'l' and lower-case hex digits allowed, a key cannot carry a dot or slash into a path.
bool is_my_level_key(const std::string& key) {
    return key.size() == 17 && key[0] == 'l' &&
           std::all_of(key.begin() + 1, key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// `key` should have the form my_level_key() gives, since the listing and the opening ignore any
// other. Existing files under the same key are replaced.
bool add_my_level(const fs::path& player_folder, const std::string& key, const LevelFile& file,
                  const LevelLimits& limits, std::string& reason) {
    fs::path dir = my_levels_dir(player_folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The scene last: a level is listed by its .level file, and opened by its scene.
    if (!write_file(dir / (key + ".json"), level_scene(file.level, limits).dump(2) + "\n") ||
        !write_file(dir / (key + ".level"), level_file_text(file.level, file.proof_run)))
        return (reason = "cannot write to " + dir.string(), false);
    return true;
}

// Files that cannot be read or fail the checks are left out without a message, including levels
// whose prefab is no longer in data_dir. The board check and the proof are not run again here.
std::vector<MyLevel> my_levels(const fs::path& player_folder, const fs::path& data_dir) {
    std::vector<MyLevel> levels;
    std::error_code ec;
    // The error code forms do not throw: a folder that does not exist gives an empty list, and an
    // error midway ends it with what was found.
    for (fs::directory_iterator it(my_levels_dir(player_folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::string key = file.stem().string(), text, reason;
        if (file.extension() != ".level" || !is_my_level_key(key)) continue;
        if (!read_regular_file(file, kMaxLevelFileBytes, text, reason)) continue;
        if (auto read = read_level_file_text(text, data_dir, reason)) levels.push_back({key, std::move(read->level)});
    }
    // Directory order is unspecified, so sorting by key keeps the list the same between calls.
    std::sort(levels.begin(), levels.end(), [](const MyLevel& a, const MyLevel& b) { return a.key < b.key; });
    return levels;
}

// The key is tested before it becomes part of a path. The scene comes back as raw text, not parsed
// here.
bool my_level_scene(const fs::path& player_folder, const std::string& key, std::string& text, std::string& reason) {
    if (!is_my_level_key(key)) return (reason = "no level of yours is called \"" + key + "\"", false);
    return read_regular_file(my_levels_dir(player_folder) / (key + ".json"), kMaxLevelFileBytes, text, reason);
}

}  // namespace marbelo
