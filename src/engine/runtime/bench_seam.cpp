/*
 * Forwards each call straight to Game, with the physics step switched off for frames.
 */
#include "engine/runtime/bench_seam.h"

#include "engine/runtime/game.h"

namespace marbelo {

void BenchSeam::frame_without_physics(Game& game, float real_dt) { game.run_frame(real_dt, false); }

b2World& BenchSeam::box2d(Game& game) { return game.physics().box2d(); }

}  // namespace marbelo
