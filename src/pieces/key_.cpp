#include "pieces/key_.h"

#include <cmath>

namespace marbelo {

ComponentType Key_::describe() {
    // Its tick does nothing until Open_state is set.
    return ticking_while(make_type<Key_>("Key_", {field("door", &Key_::door), field("Open_state", &Key_::Open_state)}, {}),
                         &Key_::Open_state);
}

float turn_toward_zero(float degrees, float max_degrees) {
    float a = std::fmod(degrees, 360.0f);  // (-360, 360)
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    if (std::fabs(a) <= max_degrees) return 0.0f;
    return a > 0.0f ? a - max_degrees : a + max_degrees;
}

void Key_::on_trigger_enter(SceneObject&) { Open_state = true; }

void Key_::tick(float dt) {
    SceneObject* d = door.get();
    if (!Open_state || !d) return;
    d->set_rotation(turn_toward_zero(d->rotation(), door_degrees_per_second * dt));
    if (d->rotation() == 0.0f) world().destroy(object());
}

}  // namespace marbelo
