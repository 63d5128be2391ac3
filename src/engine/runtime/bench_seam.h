#pragma once
// The one door the benchmarks open beneath the game, and the game itself never does: a frame
// with the physics world standing still (to time the game's own work) and the Box2D world
// itself (the bare baselines step it directly, beside the game's step of the same world).
class b2World;

namespace marbelo {

class Game;

struct BenchSeam {
    /// One frame of the game in the order of the game loop, without the physics step.
    static void frame_without_physics(Game& game, float real_dt);
    /// The Box2D world under the game's physics.
    static b2World& box2d(Game& game);
};

}  // namespace marbelo
