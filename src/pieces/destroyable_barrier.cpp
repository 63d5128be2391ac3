#include "pieces/destroyable_barrier.h"

#include "core/level_state.h"

namespace marbelo {

ComponentType Destroyable_barrier::describe() {
    return make_type<Destroyable_barrier>("Destroyable_barrier",
                                          {state("Powder_object", &Destroyable_barrier::Powder_object)}, {});
}

void Destroyable_barrier::start() { Powder_object = world().find("Powder"); }

void Destroyable_barrier::tick(float) {
    // Arming a new bomb clears the dust the last one left.
    auto* powers = powers_.on_camera(world());
    if (powers && powers->wall_state) set_active(Powder_object.get(), false);
}

void Destroyable_barrier::on_tap() {
    auto* powers = on_main_camera<PowerFlags>(world());
    if (!powers || !powers->wall_state) return;
    if (SceneObject* dust = Powder_object.get()) {
        dust->set_active(true);
        dust->set_position(object().position());
        if (dust->sprite) dust->sprite->enabled = true;
        if (dust->animator) {
            dust->animator->enabled = true;
            dust->animator->replay();
        }
    }
    world().destroy(object());
    powers->wall_state = false;
    if (powers->tutorial_state) set_active(powers->Tutorial_image.get(), false);
}

}  // namespace marbelo
