#include "pieces/hole_move.h"

namespace marbelo {

ComponentType Hole_move::describe() {
    return make_type<Hole_move>("Hole_move",
                                {
                                    state("disposable", &Hole_move::disposable),
                                    state("step", &Hole_move::step),
                                    field("target", &Hole_move::target),
                                },
                                {});
}

void Hole_move::start() {
    start_routine(wait_then_slide());
    step = step_factor * world().delta_time();
}

Routine Hole_move::wait_then_slide() {
    co_await wait(still_time);
    disposable = true;
}

void Hole_move::tick(float) {
    if (!disposable) return;
    Vec3 p = object().position();
    Vec3 moved = move_towards(xy(p), {target.x, p.y}, step);
    object().set_position(moved);
    if (moved.x <= target.x) disposable = false;
}

}  // namespace marbelo
