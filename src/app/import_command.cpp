// `marbelo import FILE`: adds a shared level file to the player's "My levels" once its proof run,
// played headless in the level as this game builds it, wins with every star. Exit 0 when it is
// added (the player's levels are listed), 1 with a one-line reason when it is refused.
#include <iostream>

#include "app/commands.h"
#include "app/headless_game.h"
#include "engine/scene/program_paths.h"
#include "engine/store/store_lock.h"
#include "front/sdl_app.h"
#include "replay/own_level_proof.h"
#include "replay/replay_desk.h"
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
    fs::path data_dir = list->data_dir;
    // The proof plays on the store it was recorded with; the player's is not touched.
    HeadlessGame headless(std::move(*list));
    Game& game = headless.game;
    ReplayDesk runs(game, headless.store, {});
    float time = 0.0f;
    ProofCheck proof = [&](const nlohmann::json& scene, const std::string& run) {
        return play_own_level_proof(game, runs, scene.dump(), run, time);
    };
    std::string reason;
    auto file = import_level_file(cl.level_file, data_dir, game, headless.registry, proof, reason);
    if (!file) {
        std::cout << cl.level_file << ": refused: " << reason << '\n';
        return 1;
    }
    fs::path folder = real_store_path(cl.store_path.empty() ? game_pref_dir() / "prefs.sqlite" : fs::path(cl.store_path))
                          .parent_path();
    std::string key = my_level_key(file->level);
    if (!add_my_level(folder, key, *file, limits_from_time(time), reason)) {
        std::cout << cl.level_file << ": refused: " << reason << '\n';
        return 1;
    }
    std::cout << "imported " << key << ": " << file->level.name_en << '\n';
    std::cout << "My levels:\n";
    for (const MyLevel& level : my_levels(folder, data_dir))
        std::cout << "  " << level.key << "  " << level.level.name_en << " / " << level.level.name_tr << '\n';
    return 0;
}

}  // namespace marbelo
