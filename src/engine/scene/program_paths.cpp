/*
 * Finds the game's files from the folder of the running program, trying a place beside it and then
 * one under its parent folder. A program in /opt/bin looks for assets in /opt/bin/assets, then in
 * /opt/share/marbelo.
 */
#include "engine/scene/program_paths.h"

namespace marbelo {

namespace fs = std::filesystem;

fs::path program_dir() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    return program.parent_path();
}

fs::path assets_dir_from(const fs::path& dir) {
    if (dir.empty()) return "assets";
    const fs::path candidates[] = {dir / "assets", dir.parent_path() / "share" / "marbelo"};
    std::error_code ec;
    // With an error code the test returns false instead of throwing, so a candidate that cannot be
    // examined counts as absent.
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate / "build.json", ec)) return candidate;
    return candidates[0];
}

fs::path module_path_from(const fs::path& dir, std::string_view file_name) {
    if (dir.empty()) return fs::path(file_name);
    const fs::path candidates[] = {dir / file_name, dir.parent_path() / "lib" / "marbelo" / file_name};
    std::error_code ec;
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, ec)) return candidate;
    return fs::path(file_name);
}

fs::path game_assets_dir() { return assets_dir_from(program_dir()); }

fs::path game_module_path(std::string_view file_name) { return module_path_from(program_dir(), file_name); }

}  // namespace marbelo
