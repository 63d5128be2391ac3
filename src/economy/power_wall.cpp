#include "economy/power_wall.h"

#include <string>

#include "core/keys.h"
#include "economy/powers_management.h"

namespace marbelo {

ComponentType Power_Wall::describe() {
    return make_type<Power_Wall>("Power_Wall",
                                 {
                                     field("Tutorial_image", &Power_Wall::Tutorial_image),
                                     field("wall_text", &Power_Wall::wall_text),
                                     field("wall_state", &Power_Wall::wall_state),
                                     field("tutorial_state", &Power_Wall::tutorial_state),
                                     state("wall_icon", &Power_Wall::wall_icon),
                                 },
                                 {operation("Power_Wall_", &Power_Wall::Power_Wall_)});
}

void Power_Wall::start() {
    wall_icon = world().find("Canvas/Button_pups_1");
    if (SceneObject* icon = wall_icon.get()) {
        icon_scale_ = icon->local_scale();
        icon_rotation_ = icon->rotation();
    }
    if (tutorial_state) start_routine(Call_());
    set_active(Tutorial_image.get(), false);
}

Routine Power_Wall::Call_() {
    co_await wait(1.0f);
    SceneObject* icon = wall_icon.get();
    if (icon && icon->animator) icon->animator->enabled = true;
}

void Power_Wall::tick(float) { set_label(wall_text.get(), std::to_string(store().get_int(keys::bomb_stock))); }

void Power_Wall::Power_Wall_() {
    int32_t bombs = store().get_int(keys::bomb_stock);
    if (bombs < 1 || wall_state) return;
    store().set_int(keys::bomb_stock, bombs - 1);
    store().save();
    wall_state = true;
    if (auto* powers = on_main_camera<Powers_Management>(world())) powers->wall_state = true;
    if (tutorial_state) {
        set_active(Tutorial_image.get(), true);
        SceneObject* icon = wall_icon.get();
        if (icon && icon->animator) {
            icon->animator->enabled = false;
            icon->set_local_scale(icon_scale_);
            icon->set_rotation(icon_rotation_);
        }
    }
}

}  // namespace marbelo
