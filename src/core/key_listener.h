#pragma once
// A rebinding button waiting for the player's next key: while `listening`, the front end hands
// it the next key or pad button instead of steering the menus with it.
#include <string>

#include "core/component.h"
#include "core/key_bindings.h"

namespace marbelo {

class KeyListener : public Component {
public:
    bool listening = false;
    /// The key ("w", "escape") or pad button ("x") the player pressed while it listened.
    virtual void heard(InputDevice device, const std::string& name) = 0;
};

}  // namespace marbelo
