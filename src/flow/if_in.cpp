#include "flow/if_in.h"

#include "flow/level_manager.h"

namespace marbelo {

ComponentType If_in::describe() { return make_type<If_in>("If_in", {}, {}); }
ComponentType If_in_2::describe() { return make_type<If_in_2>("If_in_2", {}, {}); }

void If_in::on_trigger_enter(SceneObject&) {
    if (auto* manager = find_component<Level_Manager>(world(), "Level_Manager")) manager->In_state = false;
}

void If_in_2::on_trigger_enter(SceneObject&) {
    world().log("ww");
    if (auto* manager = find_component<Level_Manager>(world(), "Level_Manager")) manager->In_state = true;
}

}  // namespace marbelo
