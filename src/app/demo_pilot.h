#pragma once
// Plays a level's solution the way a player would: it only moves the keyboard axes toward the
// next waypoint, and presses buttons and taps objects where the solution says. It never moves
// the ball itself.
#include <string>

#include "game/human_hand.h"
#include "app/solution.h"

namespace marbelo {

class Game;

class DemoPilot {
public:
    /// `hand`: a human-paced hand to steer through (kept by the caller), or none for an exact one.
    explicit DemoPilot(Solution solution, HumanHand* hand = nullptr) : solution_(std::move(solution)), hand_(hand) {}

    /// Sets this frame's axes (and runs a press or tap that is due); call before Game::frame.
    void steer(Game& game);
    /// Every step has been played (the pilot then holds the ball still).
    bool done() const { return next_ >= solution_.steps.size(); }
    /// The step being played (its index in the solution).
    size_t step_index() const { return next_; }
    /// A step that could not be played ("press Canvas/X: no such button"); empty when none.
    const std::string& trouble() const { return trouble_; }

private:
    void hold_toward(Game& game, Vec2 point, float speed_cap);
    /// The ball as the pilot sees it (through the hand, a moment late); false without a ball.
    bool see(Game& game, BallView& out) const;
    void finish_step(Game& game);

    Solution solution_;
    HumanHand* hand_ = nullptr;
    size_t next_ = 0;
    bool step_started_ = false;
    double wait_until_ = 0.0;
    Vec2 hold_point_;
    std::string trouble_;
};

}  // namespace marbelo
