#pragma once
// What the player does to a widget: a button click, a toggle switched, a dropdown option
// chosen. The widget's value changes and its bound operations run, the same way for the window,
// the console and the tests.
#include <vector>

#include "core/widgets.h"

namespace marbelo {

class Game;
class SceneObject;

/// Clicks a button: runs its bindings; false when it is hidden, not interactable or no button.
bool press(Game& game, SceneObject& object);
/// Switches a toggle on or off and runs its bindings when that changed its value; false when
/// it is hidden or has no toggle.
bool set_toggle(Game& game, SceneObject& object, bool on);
/// A click on a toggle: switches it to the other value.
bool flip_toggle(Game& game, SceneObject& object);
/// Chooses option `index` of a dropdown and runs its bindings when the value changed;
/// false when it is hidden, has no dropdown, or the index is not one of its options.
bool choose_option(Game& game, SceneObject& object, int index);
/// Runs bindings with the arguments the scene gave them; the bound operations read the widget's
/// new value from the widget itself. A binding that fails is logged and the rest still run.
void run_bindings(Game& game, const std::vector<Binding>& bindings);

}  // namespace marbelo
