#include "pieces/hole_effect.h"

namespace marbelo {

ComponentType hole_effect::describe() { return make_type<hole_effect>("hole_effect", {}, {}); }

void hole_effect::on_trigger_enter(SceneObject& other) {
    if (other.tag == "Player") world().set_time_scale(slow_motion);
}

void hole_effect::on_trigger_exit(SceneObject& other) {
    if (other.tag == "Player") world().set_time_scale(1.0f);
}

}  // namespace marbelo
