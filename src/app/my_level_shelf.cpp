/*
 * Reads the player's levels from their folder once, keeps them sorted, and hands a chosen one to
 * the game to open. changed() only marks the list stale; the next levels() call reads the folder
 * again.
 */
#include "app/my_level_shelf.h"

#include <algorithm>
#include <tuple>

#include "engine/runtime/game.h"
#include "workshop/my_levels.h"

namespace marbelo {

const std::vector<ShelfLevel>& MyLevelShelf::levels() {
    if (read_) return levels_;
    read_ = true;
    levels_.clear();
    for (MyLevel& level : my_levels(player_folder_, game_.build_list().data_dir))
        levels_.push_back({level.key, std::move(level.level.name_en), std::move(level.level.name_tr)});
    // By name, as the player finds them; one name twice (two levels of that name) by key.
    std::sort(levels_.begin(), levels_.end(), [](const ShelfLevel& a, const ShelfLevel& b) {
        return std::tie(a.name_en, a.key) < std::tie(b.name_en, b.key);
    });
    return levels_;
}

bool MyLevelShelf::play(const std::string& key) {
    std::string text, reason;
    if (!my_level_scene(player_folder_, key, text, reason)) {
        game_.app().log("My levels: " + reason);
        return false;
    }
    game_.open_own_level_later(std::move(text), key, key + ".json");
    return true;
}

void MyLevelShelf::changed() {
    read_ = false;
    // Lets a reader that kept an earlier revision() notice that its copy of the list is out of
    // date.
    ++revision_;
}

}  // namespace marbelo
