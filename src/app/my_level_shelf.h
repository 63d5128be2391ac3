#pragma once
// The player's "My levels" as the level map reads them: the levels kept in the player's folder
// (levels/<key>.level), read once and again after each import, and played as own levels.
#include <filesystem>

#include "core/level_shelf.h"

namespace marbelo {

class Game;

class MyLevelShelf final : public LevelShelf {
public:
    MyLevelShelf(Game& game, std::filesystem::path player_folder)
        : game_(game), player_folder_(std::move(player_folder)) {}

    const std::vector<ShelfLevel>& levels() override;
    uint64_t revision() const override { return revision_; }
    bool play(const std::string& key) override;

    void changed() override;
    const std::filesystem::path& player_folder() const { return player_folder_; }

private:
    Game& game_;
    std::filesystem::path player_folder_;
    std::vector<ShelfLevel> levels_;
    uint64_t revision_ = 1;
    bool read_ = false;
};

}  // namespace marbelo
