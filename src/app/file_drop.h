#pragma once
// A file dropped on the game's window, or by the console's `drop`: imported into "My levels" as
// `marbelo import` does, and a one-line notice for the player ("Added to My levels: NAME", or
// why not). The window plays the import in slices of its frames, so the game never stalls on a
// long proof; several files dropped at once are imported one after the other.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/level_import.h"

namespace marbelo {

class Game;
class MyLevelShelf;

class FileDrop {
public:
    /// The import's share of a frame: a quarter of a 60 Hz frame.
    static constexpr std::chrono::microseconds frame_budget{4000};

    FileDrop(Game& game, MyLevelShelf& shelf, std::function<void(const std::string&)> show_notice);

    /// The window: the file waits its turn; "Importing…" shows while an import outlasts its
    /// first frame's slice.
    void dropped(std::filesystem::path file);
    /// One frame's slice of the imports waiting; each shows its notice as it ends.
    void frame();
    /// The console: the whole import now, after any under way. Its notice line.
    std::string drop_now(std::filesystem::path file);

private:
    bool turkish() const;
    void begin_next();
    void finished(const LevelImport& result);

    Game& game_;
    MyLevelShelf& shelf_;
    std::function<void(const std::string&)> show_notice_;
    SlicedImport import_;
    std::deque<std::filesystem::path> waiting_;
    std::string last_notice_;
    bool importing_shown_ = false;
};

}  // namespace marbelo
