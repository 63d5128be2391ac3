#include "pieces/heart_dedect.h"

#include "core/counters.h"
#include "core/keys.h"

namespace marbelo {

ComponentType Heart_Dedect::describe() {
    return make_type<Heart_Dedect>("Heart_Dedect",
                                   {
                                       field("heart_stock", &Heart_Dedect::heart_stock),
                                       field("Particle_collect", &Heart_Dedect::Particle_collect),
                                       field("Star_sound", &Heart_Dedect::Star_sound),
                                   },
                                   {});
}

void Heart_Dedect::start() {
    heart_stock = store().get_int(keys::heart_stock);
    Star_sound = copy_sound(world(), object(), "Audio_Heart");
}

void Heart_Dedect::on_trigger_enter(SceneObject&) {
    if (SceneObject* sound = object().child(0)) world().play_sound(*sound);
    // Added to the stock as it stands now: a revive spent earlier in the level stays spent.
    heart_stock = saturating_add(store().get_int(keys::heart_stock), 1);
    store().set_int(keys::heart_stock, heart_stock);
    store().save();
    spawn_effect(world(), Particle_collect, object().position());
    object().set_active(false);
}

}  // namespace marbelo
