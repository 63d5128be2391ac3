#pragma once
// The workshop of a running game: its checks read scenes in the game, its saves and exports go
// into the player's folder, and its test plays open in the game as the own level "workshop".
#include <filesystem>

#include "engine/runtime/game.h"
#include "workshop/workshop.h"

namespace marbelo {

inline Workshop make_game_workshop(Game& game, const std::filesystem::path& player_folder) {
    Workshop workshop(game, game.registry(), game.build_list().data_dir, player_folder,
                      [&game](const std::string& scene, std::vector<std::string>& errors) {
                          return game.open_own_level(scene, kTestPlayKey, errors, kWorkshopFileLabel);
                      });
    // An exported level joins My levels: a page of them shown now lists it at once.
    workshop.on_published = [&game] {
        if (LevelShelf* shelf = game.level_shelf()) shelf->changed();
    };
    return workshop;
}

}  // namespace marbelo
