#include "pieces/obstacle_move.h"

namespace marbelo {

ComponentType Obstacle_move::describe() {
    return make_type<Obstacle_move>("Obstacle_move",
                                    {
                                        field("disposable", &Obstacle_move::disposable),
                                        field("step", &Obstacle_move::step),
                                        field("target", &Obstacle_move::target),
                                        field("target_base", &Obstacle_move::target_base),
                                        field("negative", &Obstacle_move::negative),
                                    },
                                    {});
}

void Obstacle_move::start() {
    Vec2 here = xy(object().position());
    if (negative) {
        target = here - reach;
        target_base = target + reach;
    } else {
        target = here + reach;
        target_base = target - reach;
    }
    // The step is taken from the first frame's delta time and then kept: the swing follows
    // the frame rate, not the game clock, so it goes on while the game is paused.
    step = world().random_range(slowest, fastest) * world().delta_time();
}

void Obstacle_move::tick(float) {
    Vec2 destination = disposable ? target_base : target;
    Vec3 moved = move_towards(xy(object().position()), destination, step);
    object().set_position(moved);
    if (moved.x == destination.x) disposable = !disposable;
}

}  // namespace marbelo
