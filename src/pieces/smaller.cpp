#include "pieces/smaller.h"

#include "core/level_state.h"

namespace marbelo {

ComponentType Smaller::describe() { return make_type<Smaller>("Smaller", {state("disposable", &Smaller::disposable)}, {}); }

void Smaller::on_trigger_enter(SceneObject& other) {
    if (!disposable) {
        other.set_local_scale({shrunk_size, shrunk_size, 0.0f});
        start_routine(smaller_time());
        if (object().sprite) object().sprite->color = spent_color;
    }
    disposable = true;
}

Routine Smaller::smaller_time() {
    co_await wait(shrink_seconds);
    // Whatever was shrunk, it is the ball that grows back.
    if (auto* ball = find_component<BallControl>(world(), "ball")) ball->scale_state = true;
}

}  // namespace marbelo
