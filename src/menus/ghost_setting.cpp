#include "menus/ghost_setting.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Ghost_Setting::describe() {
    return make_type<Ghost_Setting>("Ghost_Setting", {}, {operation("Setting_ghost", &Ghost_Setting::Setting_ghost)});
}

void Ghost_Setting::start() {
    if (object().toggle) object().toggle->is_on = store().get_int(keys::ghost_hidden) != 1;
}

void Ghost_Setting::Setting_ghost() {
    if (!object().toggle) return;
    store().set_int(keys::ghost_hidden, object().toggle->is_on ? 0 : 1);
    store().save();
}

}  // namespace marbelo
