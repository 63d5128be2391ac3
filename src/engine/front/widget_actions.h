#pragma once
// What a click does to a toggle or a dropdown: the widget's value changes and its bound
// operations run. (Buttons are Game::press.) Shared by the window and anything else that clicks.
#include <vector>

#include "core/widgets.h"

namespace marbelo {

class Game;
class SceneObject;

/// Flips a toggle and runs its bindings; false when it is hidden or has no toggle.
bool flip_toggle(Game& game, SceneObject& object);
/// Chooses option `index` of a dropdown and runs its bindings when the value changed;
/// false when it is hidden, has no dropdown, or the index is not one of its options.
bool choose_option(Game& game, SceneObject& object, int index);
/// Runs bindings with the arguments the scene gave them; the bound operations read the widget's
/// new value from the widget itself.
void run_bindings(Game& game, const std::vector<Binding>& bindings);

}  // namespace marbelo
