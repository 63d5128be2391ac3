/*
 * Turns player actions on widgets into operations: a press, toggle or choice must pass the checks
 * on its widget and then game.allows before its bindings run through game.call. A toggle or
 * dropdown stores its new value first, so an operation that reads the widget sees the new state.
 * Setting the value it already has returns true without asking game.allows or running bindings.
 */
#include "engine/runtime/widget_actions.h"

#include "engine/runtime/game.h"

namespace marbelo {

void run_bindings(Game& game, const std::vector<Binding>& bindings) {
    auto copy = bindings;  // an operation may change the widget it came from
    for (const Binding& b : copy) {
        SceneObject* target = b.target.get();
        if (!target) continue;
        std::string error;
        // A failed operation is logged and the bindings after it still run.
        if (!game.call(*target, b.component_class, b.operation, b.argument, error)) game.app().log(error);
    }
}

bool press(Game& game, SceneObject& object) {
    if (!object.active_in_hierarchy() || !object.button || !object.button->interactable) return false;
    if (!game.allows({SceneAction::Kind::Press, &object, 0})) return false;
    run_bindings(game, object.button->on_click);
    return true;
}

bool set_toggle(Game& game, SceneObject& object, bool on) {
    if (!object.active_in_hierarchy() || !object.toggle) return false;
    if (object.toggle->is_on == on) return true;
    if (!game.allows({SceneAction::Kind::Toggle, &object, on ? 1 : 0})) return false;
    object.toggle->is_on = on;
    run_bindings(game, object.toggle->on_changed);
    return true;
}

bool flip_toggle(Game& game, SceneObject& object) {
    // Checked here as well as in set_toggle, because the current is_on is read through toggle
    // first.
    if (!object.active_in_hierarchy() || !object.toggle) return false;
    return set_toggle(game, object, !object.toggle->is_on);
}

bool choose_option(Game& game, SceneObject& object, int index) {
    if (!object.active_in_hierarchy() || !object.dropdown) return false;
    // With three options 0 to 2 pass; an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(object.dropdown->options.size())) return false;
    if (object.dropdown->value == index) return true;
    if (!game.allows({SceneAction::Kind::Choose, &object, index})) return false;
    object.dropdown->value = index;
    run_bindings(game, object.dropdown->on_changed);
    return true;
}

}  // namespace marbelo
