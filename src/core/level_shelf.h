#pragma once
// The player's own levels as the level map sees them (its "My levels" page): their keys and
// names, and a way to play one. The app keeps them in the player's folder; components know only
// this door (World::level_shelf), never the files.
#include <cstdint>
#include <string>
#include <vector>

namespace marbelo {

struct ShelfLevel {
    std::string key;  // its results go under keys::own_level_stars(key) and its kin
    std::string name_en;
    std::string name_tr;  // may be empty: the English name stands in
};

class LevelShelf {
public:
    virtual ~LevelShelf() = default;
    /// The player's levels, in a steady order (by name).
    virtual const std::vector<ShelfLevel>& levels() = 0;
    /// Goes up whenever a level is added: a page showing the levels reads them again.
    virtual uint64_t revision() const = 0;
    /// Opens the level at the end of the frame, as a level of the map opens; false (and a log
    /// line) when it cannot be read.
    virtual bool play(const std::string& key) = 0;
    /// A level was added: the list is read again when next asked for.
    virtual void changed() = 0;
};

}  // namespace marbelo
