#pragma once
// The player's recorded runs as the game's components see them: the best run of a level (its
// result, for the level map), watching it, and the ghost that follows it while a level is played.
// The desk itself lives above the engine (src/replay); a world without one has no runs.
#include <cstdint>
#include <optional>
#include <string>

#include "core/math.h"

namespace marbelo {

/// The result a best run ended on.
struct RunResult {
    int score = 0;
    float time = 0.0f;  // the level timer at the finish, in seconds of game time
    int stars = 0;
};

/// A won run of the player's own level (a workshop level's test play), kept as its run file.
struct OwnLevelRun {
    uint64_t serial = 0;      // counts the won own-level runs of this game, from 1
    std::string key;          // the own level's key
    std::string scene_text;   // the level as it was played
    RunResult result;
    std::string run_file;     // the run file's bytes
};

class RunDesk {
public:
    virtual ~RunDesk() = default;
    /// The best run of level `level` (numbered from 1), if one is stored and can be played.
    virtual std::optional<RunResult> best_run(int level) = 0;
    /// Opens level `level` and plays its best run with the player's controls off; false (with a
    /// line on screen and in the log) when there is none or it is refused.
    virtual bool watch_best_run(int level) = 0;
    /// Whether a run is being played back now (the player's controls are off).
    virtual bool watching() const = 0;
    /// Where the ghost of the best run is now, in world units; nullopt when none is shown.
    virtual std::optional<Vec2> ghost_position() const = 0;
    /// The last won run of an own level, if one ended since the game started.
    virtual const std::optional<OwnLevelRun>& last_own_level_run() const {
        static const std::optional<OwnLevelRun> none;
        return none;
    }
};

}  // namespace marbelo
