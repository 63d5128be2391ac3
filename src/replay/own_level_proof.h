#pragma once
// The proof of a player's own level: its winning run, played headless in the level as this game
// builds it from the level's scene text.
#include <functional>
#include <string>

namespace marbelo {

class Game;
class ReplayDesk;

/// "" when `proof_run` (a run file's bytes), played in the own level built from `scene_text`,
/// wins with every star, and `seconds` gets its time; else one line saying why not. The game's
/// store is left alone: the run plays on the store it was recorded with. `between_frames`, when
/// given, runs after each frame of the run (a caller that plays it in slices hands over there).
std::string play_own_level_proof(Game& game, ReplayDesk& runs, const std::string& scene_text,
                                 const std::string& proof_run, float& seconds,
                                 const std::function<void()>& between_frames = {});

}  // namespace marbelo
