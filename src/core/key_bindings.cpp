#include "core/key_bindings.h"

#include <algorithm>
#include <set>

#include "core/keys.h"

namespace marbelo {

namespace {

constexpr std::array<const char*, player_action_count> action_words{"up", "down", "left", "right", "pause"};

const char* device_word(InputDevice device) { return device == InputDevice::Keyboard ? "key" : "pad"; }

std::vector<std::string> split_names(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

}  // namespace

const char* action_word(PlayerAction action) { return action_words[static_cast<size_t>(action)]; }

std::optional<PlayerAction> action_of_word(std::string_view word) {
    for (size_t i = 0; i < action_words.size(); ++i)
        if (word == action_words[i]) return static_cast<PlayerAction>(i);
    return std::nullopt;
}

bool known_key(std::string_view name) {
    static const std::set<std::string, std::less<>> named{"up", "down", "left", "right", "enter", "space",
                                                          "escape", "tab", "shift+tab", "backspace", "delete"};
    // Ctrl with a letter: the workshop's undo (ctrl+z) and redo (ctrl+y).
    if (name.size() == 6 && name.substr(0, 5) == "ctrl+") return name[5] >= 'a' && name[5] <= 'z';
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    return named.count(name) > 0;
}

bool known_pad_button(std::string_view name) {
    static const std::set<std::string, std::less<>> named{"a",    "b",     "x",     "y",    "up",
                                                          "down", "left",  "right", "start", "back",
                                                          "leftshoulder", "rightshoulder"};
    return named.count(name) > 0;
}

bool reserved(InputDevice device, std::string_view name) {
    if (device == InputDevice::Pad) return name == "a" || name == "b" || name == "back";
    return name == "enter" || name == "space" || name == "escape" || name == "tab" || name == "shift+tab";
}

KeyBindings::KeyBindings()
    : keys_{{{"up", "w"}, {"down", "s"}, {"left", "a"}, {"right", "d"}, {"p"}}},
      pad_{{{"up"}, {"down"}, {"left"}, {"right"}, {"start"}}} {}

const std::vector<std::string>& KeyBindings::names(InputDevice device, PlayerAction action) const {
    return table(device)[static_cast<size_t>(action)];
}

std::optional<PlayerAction> KeyBindings::action_of(InputDevice device, std::string_view name) const {
    const Table& t = table(device);
    for (size_t i = 0; i < t.size(); ++i)
        if (std::find(t[i].begin(), t[i].end(), name) != t[i].end()) return static_cast<PlayerAction>(i);
    return std::nullopt;
}

KeyBindings::Rebind KeyBindings::rebind(InputDevice device, PlayerAction action, std::string_view name,
                                        PlayerAction* holder) {
    bool known = device == InputDevice::Keyboard ? known_key(name) : known_pad_button(name);
    if (!known) return Rebind::Unknown;
    if (reserved(device, name)) return Rebind::Reserved;
    if (auto other = action_of(device, name); other && *other != action) {
        if (holder) *holder = *other;
        return Rebind::Taken;
    }
    table(device)[static_cast<size_t>(action)] = {std::string(name)};
    return Rebind::Bound;
}

bool KeyBindings::valid() const {
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Pad}) {
        std::set<std::string> seen;
        for (auto& names : table(device)) {
            if (names.empty()) return false;
            for (auto& n : names) {
                bool known = device == InputDevice::Keyboard ? known_key(n) : known_pad_button(n);
                if (!known || reserved(device, n) || !seen.insert(n).second) return false;
            }
        }
    }
    return true;
}

KeyBindings KeyBindings::read(const PreferenceStore& store) {
    KeyBindings b;
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Pad})
        for (size_t i = 0; i < action_words.size(); ++i) {
            std::string stored = store.get_string(keys::control_binding(device_word(device), action_words[i]));
            if (!stored.empty()) b.table(device)[i] = split_names(stored);
        }
    return b.valid() ? b : KeyBindings();
}

void KeyBindings::write(PreferenceStore& store) const {
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Pad})
        for (size_t i = 0; i < action_words.size(); ++i)
            store.set_string(keys::control_binding(device_word(device), action_words[i]), joined(table(device)[i]));
    store.save();
}

}  // namespace marbelo
