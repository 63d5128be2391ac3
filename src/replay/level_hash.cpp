#include "replay/level_hash.h"

#include <regex>
#include <set>

#include "engine/scene/program_paths.h"
#include "engine/scene/text_file.h"

namespace marbelo {

namespace {

void mix(uint64_t& hash, std::string_view bytes) {
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
}

void hash_file(const std::filesystem::path& data_dir, const std::string& file, std::set<std::string>& seen,
               uint64_t& hash);

/// Hashes a file's label and text and then, once each, the prefabs it names.
void hash_text(const std::filesystem::path& data_dir, const std::string& file, const std::string& text,
               std::set<std::string>& seen, uint64_t& hash) {
    mix(hash, file);
    mix(hash, text);
    static const std::regex prefab(R"re("prefab"\s*:\s*"([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), prefab); it != std::sregex_iterator(); ++it)
        hash_file(data_dir, (*it)[1].str(), seen, hash);
}

void hash_file(const std::filesystem::path& data_dir, const std::string& file, std::set<std::string>& seen,
               uint64_t& hash) {
    if (!seen.insert(file).second) return;
    std::string text;
    // A prefab missing from a level set comes from the game's own assets, as the loader takes it.
    if (!read_text_file(data_dir / file, text) && !read_text_file(game_assets_dir() / file, text))
        return;  // missing everywhere: the loader refuses the level anyway
    hash_text(data_dir, file, text, seen, hash);
}

}  // namespace

uint64_t level_hash(const std::filesystem::path& data_dir, const std::string& scene_file) {
    if (std::string text; !read_text_file(data_dir / scene_file, text)) return 0;
    uint64_t hash = 14695981039346656037ull;
    std::set<std::string> seen;
    hash_file(data_dir, scene_file, seen, hash);
    return hash;
}

uint64_t level_text_hash(const std::filesystem::path& data_dir, const std::string& label, const std::string& scene_text) {
    uint64_t hash = 14695981039346656037ull;
    std::set<std::string> seen{label};
    hash_text(data_dir, label, scene_text, seen, hash);
    return hash;
}

}  // namespace marbelo
