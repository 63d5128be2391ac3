#pragma once
// Watches a demo run for an end the ball did not bring on itself: a spring pad or updraft set
// off while the ball is elsewhere (a pushed bomb rolling onto it), a game over with the ball
// clear of every hazard (a storm box blowing the bomb away), a win with the ball far from the
// hole (the bomb caught on it). A loss by the ball's own touch, or by a gate's clock, is fair.
#include <set>
#include <string>

#include "core/math.h"

namespace marbelo {

class Game;
class SceneObject;

class FateWatch {
public:
    /// Call after each frame.
    void after_frame(Game& game);
    /// At the end of the run: what ended it, when it was not the ball's own fate; empty when fair.
    std::string unfair_end(Game& game, bool won);
    /// What the ball last touched that ends a level ("spikes", "storm", "hole", "gate"), for a loss.
    const std::string& cause() const { return cause_; }

private:
    void watch_carriers(Game& game);

    Vec2 last_ball_;
    float ball_radius_ = 0.3f;
    bool ball_seen_ = false;
    std::set<const SceneObject*> carriers_gone_off_;
    std::string trouble_;
    std::string cause_;
};

}  // namespace marbelo
