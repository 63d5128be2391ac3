#pragma once
// A human-paced player for `marbelo demo --human SEED`: the pilot follows the same route, but
// through a slower, less exact hand. It keeps the ball below a lower top speed, sees the ball
// where it was a moment ago, shakes on both axes, and keeps a wider berth round the hazards
// (spikes, enemies, storm boxes). It never moves the ball either: it only bends the axes.
#include <deque>
#include <random>
#include <vector>

#include "core/body.h"
#include "core/math.h"

namespace marbelo {

class Game;
class SceneObject;

struct HumanPace {
    float speed_factor = 0.7f;    // share of the route's speed a player dares
    float view_delay = 0.15f;     // seconds between the ball moving and the hand seeing it
    float shake = 0.15f;          // typical size of the hand's wobble on each axis (of 1)
    float shake_seconds = 0.35f;  // how long one wobble lasts
    float berth = 0.55f;          // distance kept from a hazard's edge beyond the ball's own
    float berth_push = 3.0f;      // speed away from a hazard when right at its edge
    float reach_slack = 0.1f;     // a waypoint counts as reached this much farther off
};

/// What the hand sees of the ball.
struct BallView {
    Vec2 position;
    Vec2 velocity;
};

class HumanHand {
public:
    HumanHand(unsigned seed, HumanPace pace = {}) : pace_(pace), random_(seed) {}

    /// Call once a frame, before steering: looks at the ball and the level's hazards.
    void observe(Game& game, float dt);
    /// The ball as the hand sees it now (a moment old); false before the first look.
    bool view(BallView& out) const;
    float speed_factor() const { return pace_.speed_factor; }
    float reach_slack() const { return pace_.reach_slack; }
    /// The wanted velocity bent away from nearby hazards.
    Vec2 keep_berth(Vec2 wanted, Vec2 seen_position) const;
    /// Axes after the hand's wobble, still within -1..1. A shrunk ball is lighter and answers
    /// the tilt quicker, and a player tilts the less for it (else the late view sets it swinging).
    Vec2 shake(Vec2 axes);

private:
    void find_hazards(Game& game);

    HumanPace pace_;
    std::mt19937 random_;
    std::normal_distribution<float> normal_{0.0f, 1.0f};
    std::deque<BallView> seen_;   // newest at the back
    size_t delay_frames_ = 0;
    Vec2 wobble_;
    float ball_radius_ = 0.3f;
    float first_radius_ = 0.0f;  // the ball's size when first seen
    std::vector<Bounds> hazards_;  // where they are this frame
};

}  // namespace marbelo
