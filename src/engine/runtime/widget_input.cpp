/*
 * Passes the player's actions on to scene objects. Button, toggle and dropdown actions go to the
 * free functions of the same purpose with this object's game, while taps and operations called by
 * name are checked and run here. A refused action returns false, except a tap, which silently does
 * nothing.
 */
#include "engine/runtime/widget_input.h"

#include <vector>

#include "engine/runtime/game.h"
#include "engine/runtime/screen_widgets.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

bool WidgetInput::press_back() {
    SceneObject* back = shown_back_button(game_.roots());
    // A null result means there is no back button to press; otherwise the press can still be
    // refused by its own rules.
    return back && press(*back);
}

bool WidgetInput::press(SceneObject& object) { return marbelo::press(game_, object); }
bool WidgetInput::set_toggle(SceneObject& object, bool on) { return marbelo::set_toggle(game_, object, on); }
bool WidgetInput::set_dropdown(SceneObject& object, int index) { return choose_option(game_, object, index); }

void WidgetInput::tap(SceneObject& object) {
    if (!object.active_in_hierarchy() || object.destroyed()) return;
    if (!game_.allows({SceneAction::Kind::Tap, &object, 0})) return;
    std::vector<Component*> listeners;
    // The pointers are gathered first because on_tap runs component code that may add components
    // to this object, which could upset a loop over the live list.
    for (auto& c : object.components()) listeners.push_back(c.get());
    for (Component* c : listeners) c->on_tap();
}

bool WidgetInput::call(SceneObject& object, const std::string& component_class, const std::string& operation,
                       const FieldValue& argument, std::string& error) {
    if (component_class == builtin_object_class) {
        const bool* active = std::get_if<bool>(&argument);
        if (operation != "SetActive" || !active) {
            error = object.path() + ": GameObject.SetActive takes true or false";
            return false;
        }
        object.set_active(*active);
        return true;
    }
    Component* c = object.component(component_class);
    if (!c) {
        error = object.path() + ": no component " + component_class;
        return false;
    }
    const OperationInfo* op = c->type().operation(operation);
    if (!op) {
        error = object.path() + ": " + component_class + " has no operation " + operation;
        return false;
    }
    if (kind_of(argument) != op->argument) {
        error = object.path() + ": " + component_class + "." + operation + " takes " + kind_name(op->argument) +
                ", not " + kind_name(kind_of(argument));
        return false;
    }
    // The kind check above has to come first: the operation is called only with an argument of the
    // kind it declares.
    op->call(*c, argument);
    return true;
}

}  // namespace marbelo
