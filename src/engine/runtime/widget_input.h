#pragma once
// What the player does to the running scene's widgets and objects, as the front end, the console
// and the tests do it for them: the input state the components read, button presses, the back
// button, toggles, dropdowns, taps on an object's shape and button operations run by name.
#include <string>

#include "core/component.h"

namespace marbelo {

class Game;

class WidgetInput {
public:
    explicit WidgetInput(Game& game) : game_(game) {}
    WidgetInput(const WidgetInput&) = delete;
    WidgetInput& operator=(const WidgetInput&) = delete;

    /// The keys, pointer and tilt of this frame, as the components read them.
    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    /// The widget actions of engine/runtime/widget_actions.h.
    bool press(SceneObject& object);
    /// Escape or a gamepad's back: presses the shown screen's back button, if it marks one.
    bool press_back();
    bool set_toggle(SceneObject& object, bool on);
    bool set_dropdown(SceneObject& object, int index);
    /// The player taps an object's collision shape.
    void tap(SceneObject& object);
    /// Runs a button operation by name; false with a reason when there is no such thing.
    bool call(SceneObject& object, const std::string& component_class, const std::string& operation,
              const FieldValue& argument, std::string& error);

private:
    Game& game_;
    InputState state_;
};

}  // namespace marbelo
