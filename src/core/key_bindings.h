#pragma once
// Which keys and gamepad buttons roll the ball and pause, as the player set them: the first
// ones (arrows and WASD, the D-pad; P and the pad's Start to pause) until rebound in the
// Controls tab. Keys are named by short lower-case words: "up", "enter", "shift+tab", "w", "7".
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"

namespace marbelo {

enum class PlayerAction { Up, Down, Left, Right, Pause };
inline constexpr int player_action_count = 5;

enum class InputDevice { Keyboard, Pad };

/// The action's word in store keys and console output: "up", "down", "left", "right", "pause".
const char* action_word(PlayerAction action);
std::optional<PlayerAction> action_of_word(std::string_view word);

/// Whether `name` is a key (or pad button) the game knows by that name.
bool known_key(std::string_view name);
bool known_pad_button(std::string_view name);
/// Keys the menus keep for themselves (Enter, Space, Escape, Tab; the pad's A and B): never
/// bound to an action.
bool reserved(InputDevice device, std::string_view name);

class KeyBindings {
public:
    enum class Rebind { Bound, Taken, Reserved, Unknown };

    /// The first bindings.
    KeyBindings();
    /// The stored bindings; a damaged or clashing entry gives the first bindings back.
    static KeyBindings read(const PreferenceStore& store);
    /// Writes every binding and saves.
    void write(PreferenceStore& store) const;

    const std::vector<std::string>& names(InputDevice device, PlayerAction action) const;
    /// The action a key or pad button is bound to, if any.
    std::optional<PlayerAction> action_of(InputDevice device, std::string_view name) const;
    /// Binds `action` to `name` alone. A name bound to another action is refused (`Taken`, with
    /// that action in `holder`), as are reserved and unknown ones; the bindings stay as they were.
    Rebind rebind(InputDevice device, PlayerAction action, std::string_view name, PlayerAction* holder = nullptr);
    bool operator==(const KeyBindings& other) const = default;

private:
    using Table = std::array<std::vector<std::string>, player_action_count>;
    Table& table(InputDevice device) { return device == InputDevice::Keyboard ? keys_ : pad_; }
    const Table& table(InputDevice device) const { return device == InputDevice::Keyboard ? keys_ : pad_; }
    bool valid() const;

    Table keys_;
    Table pad_;
};

}  // namespace marbelo
