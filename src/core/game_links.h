#pragma once
// The game's addresses on the web and in the stores. They come from the settings file that
// ships with the game (a player's own copy may override them); the code holds none.
#include <string>

namespace marbelo {

struct GameLinks {
    std::string web_site;          // shared by the share button
    std::string picture;           // a PNG on the web site, for the share
    std::string app_store;         // the store page the invite opens
    std::string store_package_id;  // the store's id of the game, for the rating link
};

}  // namespace marbelo
