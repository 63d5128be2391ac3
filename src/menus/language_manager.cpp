#include "menus/language_manager.h"

#include <algorithm>

#include "core/keys.h"

namespace marbelo {

ComponentType Language_Manager::describe() {
    return make_type<Language_Manager>("Language_Manager",
                                       {
                                           field("all_text", &Language_Manager::all_text),
                                           field("all_content_tr", &Language_Manager::all_content_tr),
                                           field("all_content_en", &Language_Manager::all_content_en),
                                       },
                                       {
                                           operation("Set_tr", &Language_Manager::Set_tr),
                                           operation("Set_en", &Language_Manager::Set_en),
                                       });
}

void Language_Manager::start() {
    // Every menu scene turns the result sounds back on (no save: durable with the next one).
    store().set_int(keys::audio_state, 1);
    std::string language = store().get_string(keys::language);
    if (language == "tr") fill_labels(all_content_tr);
    else if (language == "en") fill_labels(all_content_en);
}

void Language_Manager::fill_labels(const StringList& contents) {
    // A shorter content list leaves the remaining labels with their scene text.
    size_t count = std::min(all_text.size(), contents.size());
    for (size_t i = 0; i < count; ++i) set_label(all_text[i].get(), contents[i]);
}

void Language_Manager::start_over(const char* language) {
    PreferenceStore& prefs = store();
    prefs.delete_all();
    prefs.set_string(keys::language, language);
    prefs.set_string(keys::main_sc, "Select_0");
    prefs.save();
    world().open_scene("Loading");
}

void Language_Manager::Set_tr() { start_over("tr"); }
void Language_Manager::Set_en() { start_over("en"); }

ComponentType Language_2::describe() {
    return make_type<Language_2>("Language_2", {state("m_Dropdown", &Language_2::m_Dropdown)},
                                 {
                                     operation("Lang_select", &Language_2::Lang_select),
                                     operation("Set_tr", &Language_2::Set_tr),
                                     operation("Set_en", &Language_2::Set_en),
                                 });
}

void Language_2::start() { m_Dropdown = object().dropdown ? &object() : nullptr; }

void Language_2::Lang_select() {
    SceneObject* dropdown = m_Dropdown.get();
    if (!dropdown || !dropdown->dropdown) return;
    int value = dropdown->dropdown->value;
    if (value == english_option) Set_en();
    else if (value == turkish_option) Set_tr();
}

void Language_2::Set_tr() {
    store().set_string(keys::language, "tr");
    store().save();
    world().log(store().get_string(keys::language));
    world().open_scene("Main_Menu");
}

void Language_2::Set_en() {
    store().set_string(keys::language, "en");
    store().save();
    world().open_scene("Main_Menu");
}

}  // namespace marbelo
