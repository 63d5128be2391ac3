#pragma once
// A rebinding button waiting for the player's next key: while `listening`, the front end hands
// it the next key or pad button instead of steering the menus with it. A screen that takes a
// few keys of its own (the workshop's turns and undo) listens too, and leaves the others.
#include <string>

#include "core/component.h"
#include "core/key_bindings.h"

namespace marbelo {

class KeyListener : public Component {
public:
    bool listening = false;
    /// The key ("w", "escape") or pad button ("x") the player pressed while it listened.
    virtual void heard(InputDevice device, const std::string& name) = 0;
    /// Whether it takes this key while it listens; one it leaves steers the menus as ever.
    virtual bool takes(InputDevice device, const std::string& name) const {
        (void)device;
        (void)name;
        return true;
    }
};

}  // namespace marbelo
