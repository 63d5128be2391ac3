#pragma once
// The build list: every scene of the game in build-index order, with its file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace marbelo {

struct SceneEntry {
    std::string name;
    std::filesystem::path file;  // relative to the data folder
};

struct BuildList {
    std::filesystem::path data_dir;
    std::vector<SceneEntry> scenes;

    std::optional<int> index_of(const std::string& name) const;
    const SceneEntry* at(int index) const;

    /// Reads DATA_DIR/build.json; on failure returns nothing and sets `error`.
    static std::optional<BuildList> load(const std::filesystem::path& data_dir, std::string& error);
};

}  // namespace marbelo
