// `marbelo import FILE`: adds a shared level file to the player's "My levels" once its proof run,
// played headless in the level as this game builds it, wins with every star. Exit 0 when it is
// added (the player's levels are listed), 1 with a one-line reason when it is refused.
#include <iostream>

#include "app/commands.h"
#include "app/level_import.h"
#include "engine/scene/program_paths.h"
#include "engine/store/store_lock.h"
#include "front/sdl_app.h"
#include "workshop/my_levels.h"

namespace marbelo {

namespace fs = std::filesystem;

int run_import_command(const CommandLine& cl) {
    if (cl.level_file.empty()) {
        std::cerr << "usage: marbelo import FILE [--store PATH] [--data DIR]\n";
        return 2;
    }
    auto list = load_build_list(cl);
    if (!list) return 2;
    fs::path folder = real_store_path(cl.store_path.empty() ? game_pref_dir() / "prefs.sqlite" : fs::path(cl.store_path))
                          .parent_path();
    LevelImport result = import_own_level(cl.level_file, *list, folder);
    if (!result.added) {
        std::cout << cl.level_file << ": refused: " << result.reason << '\n';
        return 1;
    }
    std::cout << "imported " << result.key << ": " << result.name_en << '\n';
    std::cout << "My levels:\n";
    for (const MyLevel& level : my_levels(folder, list->data_dir))
        std::cout << "  " << level.key << "  " << level.level.name_en << " / " << level.level.name_tr << '\n';
    return 0;
}

}  // namespace marbelo
