#pragma once
// A rebinding button of the Controls tab: pressed, it waits for the next key (or pad button),
// which then rolls the ball that way or pauses. A key bound to another action, or kept by the
// menus, is refused with a short line; Escape gives up. Its label shows the bound keys.
#include <string>

#include "core/fields.h"
#include "core/key_listener.h"

namespace marbelo {

class Control_Rebind : public KeyListener {
public:
    std::string device = "key";  // "key" or "pad"
    std::string action = "up";   // "up", "down", "left", "right" or "pause"
    ObjectRef Label;             // shows the bound keys, or "Press a key…" while listening
    ObjectRef Message;           // the line that says why a key was refused

    void tick(float dt) override;
    void heard(InputDevice from, const std::string& name) override;
    void Listen();
    /// Every action of both devices back to the first keys.
    void Reset_defaults();
    static ComponentType describe();

private:
    InputDevice own_device() const { return device == "pad" ? InputDevice::Pad : InputDevice::Keyboard; }
    void say(const std::string& en, const std::string& tr);
};

/// How a bound key or pad button is written for the player: "↑", "W", "Space", "D-pad ←", "Start".
std::string shown_key(InputDevice device, const std::string& name);

}  // namespace marbelo
