#pragma once
// The rows of `marbelo demo`: one per level played, and for the human pace one per level over
// all its seeds (wins, stars, median time, and every run that did not end by the ball's fate).
#include <string>
#include <vector>

namespace marbelo {

struct LevelResult {
    int level = 0;
    std::string name;
    std::string result = "lost";  // won, lost, timeout, stopped, broken, no solution
    int stars = 0;
    float time = 0.0f;
    int score = 0;
    int limit_3 = 0;
    std::string trouble;  // a step of the route that could not be played
    std::string unfair;   // what ended the run when the ball did not (empty when it did)
    std::string cause;    // a loss: what the ball touched ("spikes", "storm", "hole", "gate")
    unsigned seed = 0;    // the human pace's seed
};

/// A level passes at the human pace when most runs win, every win earns a star, and every run
/// ends by the ball's own fate (a win or a loss it brought on itself, not a clock running out).
bool human_level_passes(const std::vector<LevelResult>& runs);

/// One line per level: runs, wins, wins by stars (3/2/1), median winning time, losses by cause.
void print_human_table(const std::vector<std::vector<LevelResult>>& levels);

}  // namespace marbelo
