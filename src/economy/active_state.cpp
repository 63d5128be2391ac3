#include "economy/active_state.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/keys.h"

namespace marbelo {

namespace {

constexpr const char* select_tag = "Select";
constexpr const char* selected_tag = "Selected";

/// "True" or "False" in any letter case, blanks around ignored; anything else is no answer.
std::optional<bool> stored_flag(std::string text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

/// Labels a select button "SEÇ"/"SELECT" or "SEÇİLDİ"/"SELECTED"; other languages change nothing.
/// Returns whether the language is one the game speaks.
bool label_select_button(SceneObject& button, const std::string& language, bool selected) {
    const char* text = nullptr;
    if (language == "tr") text = selected ? "SEÇİLDİ" : "SEÇ";
    else if (language == "en") text = selected ? "SELECTED" : "SELECT";
    if (!text) return false;
    set_label(button.child(0), text);
    return true;
}

}  // namespace

ComponentType Active_State::describe() {
    return make_type<Active_State>("Active_State",
                                   {
                                       state("button_name", &Active_State::button_name),
                                       state("main_sc", &Active_State::main_sc),
                                       state("Click_sound", &Active_State::Click_sound),
                                   },
                                   {operation("Who_change", &Active_State::Who_change)});
}

void Active_State::start() {
    Click_sound = world().find("Audio_Click");
    button_name = object().name;
    std::optional<bool> shown = stored_flag(store().get_string(keys::visibility(button_name)));
    if (!shown) return;  // first visit: the scene's layout decides
    object().set_active(*shown);
    std::string language = store().get_string(keys::language);
    if (store().get_string(keys::main_sc) == object().name) {
        if (label_select_button(object(), language, true)) object().tag = selected_tag;
    } else if (object().tag == select_tag) {
        label_select_button(object(), language, false);
    }
}

void Active_State::on_disable() {
    // Hidden by itself (bought away) it remembers "False"; left with its scene or panel, "True".
    store().set_string(keys::visibility(object().name), object().active_self() ? "True" : "False");
    store().save();
}

void Active_State::click() {
    if (SceneObject* sound = Click_sound.get()) world().play_sound(*sound);
}

void Active_State::Who_change() {
    click();
    std::string language = store().get_string(keys::language);
    SceneObject* previous = world().find(store().get_string(keys::main_sc));
    if (!previous) return;
    label_select_button(*previous, language, false);
    previous->tag = select_tag;
    label_select_button(object(), language, true);
    main_sc = object().name;
    object().tag = selected_tag;
    store().set_string(keys::main_sc, main_sc);
    store().save();
    world().log(main_sc);
}

}  // namespace marbelo
