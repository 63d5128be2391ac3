#include "pieces/move_barrier.h"

namespace marbelo {

ComponentType Move_Barrier::describe() {
    // Its tick does nothing until move_state is set.
    return ticking_while(make_type<Move_Barrier>("Move_Barrier",
                                   {
                                       field("move_state", &Move_Barrier::move_state),
                                       field("speed", &Move_Barrier::speed),
                                       field("target", &Move_Barrier::target),
                                   },
                                   {}),
                         &Move_Barrier::move_state);
}

void Move_Barrier::tick(float dt) {
    if (!move_state) return;
    Vec2 here = xy(object().position());
    Vec2 destination = target;
    if (world().build_index() == horizontal_only_build_index) destination.y = here.y;
    object().set_position(move_towards(here, destination, speed * dt));
}

}  // namespace marbelo
