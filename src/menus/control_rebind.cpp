#include "menus/control_rebind.h"

#include "core/keys.h"
#include "core/scene_helpers.h"

namespace marbelo {

namespace {

const char* action_name(PlayerAction a, bool tr) {
    switch (a) {
        case PlayerAction::Up: return tr ? "Yukarı" : "Up";
        case PlayerAction::Down: return tr ? "Aşağı" : "Down";
        case PlayerAction::Left: return tr ? "Sol" : "Left";
        case PlayerAction::Right: return tr ? "Sağ" : "Right";
        case PlayerAction::Pause: return tr ? "Duraklat" : "Pause";
    }
    return "";
}

std::string arrow_of(const std::string& name) {
    if (name == "up") return "↑";
    if (name == "down") return "↓";
    if (name == "left") return "←";
    if (name == "right") return "→";
    return {};
}

}  // namespace

std::string shown_key(InputDevice device, const std::string& name) {
    std::string arrow = arrow_of(name);
    if (device == InputDevice::Pad) {
        if (!arrow.empty()) return "D-pad " + arrow;
        if (name == "leftshoulder") return "LB";
        if (name == "rightshoulder") return "RB";
        if (name == "start") return "Start";
        if (name == "back") return "Back";
    }
    if (!arrow.empty()) return arrow;
    if (name.size() == 1) return std::string(1, static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]));
    std::string out = name;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

ComponentType Control_Rebind::describe() {
    return make_type<Control_Rebind>("Control_Rebind",
                                     {
                                         field("device", &Control_Rebind::device),
                                         field("action", &Control_Rebind::action),
                                         field("Label", &Control_Rebind::Label),
                                         field("Message", &Control_Rebind::Message),
                                         state("listening", &Control_Rebind::listening),
                                     },
                                     {
                                         operation("Listen", &Control_Rebind::Listen),
                                         operation("Reset_defaults", &Control_Rebind::Reset_defaults),
                                     });
}

void Control_Rebind::say(const std::string& en, const std::string& tr) {
    set_label(Message.get(), store().get_string(keys::language) == "tr" ? tr : en);
}

void Control_Rebind::Listen() {
    if (!action_of_word(action)) return;  // a scene naming no action has nothing to rebind
    listening = true;
    say("", "");
}

void Control_Rebind::Reset_defaults() {
    listening = false;
    KeyBindings().write(store());
    say("Keys reset", "Tuşlar sıfırlandı");
}

void Control_Rebind::heard(InputDevice from, const std::string& name) {
    if (from == InputDevice::Keyboard && name == "escape") {
        listening = false;
        return;
    }
    if (from != own_device()) return;  // still waiting for a key of its own device
    listening = false;
    auto which = action_of_word(action);
    if (!which) return;
    KeyBindings bindings = KeyBindings::read(store());
    PlayerAction holder = PlayerAction::Up;
    std::string key = shown_key(from, name);
    switch (bindings.rebind(from, *which, name, &holder)) {
        case KeyBindings::Rebind::Bound:
            bindings.write(store());
            say("", "");
            break;
        case KeyBindings::Rebind::Taken:
            say(key + " is already used for " + action_name(holder, false),
                key + " zaten " + action_name(holder, true) + " için kullanılıyor");
            break;
        case KeyBindings::Rebind::Reserved:
            say(key + " is kept for the menus", key + " menüler için ayrılmış");
            break;
        case KeyBindings::Rebind::Unknown: say("That key cannot be used", "Bu tuş kullanılamaz"); break;
    }
}

void Control_Rebind::tick(float) {
    bool tr = store().get_string(keys::language) == "tr";
    if (listening) {
        bool pad = own_device() == InputDevice::Pad;
        set_label(Label.get(), pad ? (tr ? "Bir düğmeye basın…" : "Press a button…") : (tr ? "Bir tuşa basın…" : "Press a key…"));
        return;
    }
    auto which = action_of_word(action);
    if (!which) return;
    KeyBindings bindings = KeyBindings::read(store());
    std::string shown;
    for (const std::string& n : bindings.names(own_device(), *which)) shown += (shown.empty() ? "" : " / ") + shown_key(own_device(), n);
    set_label(Label.get(), shown);
}

}  // namespace marbelo
