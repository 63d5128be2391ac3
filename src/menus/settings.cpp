#include "menus/settings.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Settings::describe() {
    return make_type<Settings>("Settings", {state("m_Toggle", &Settings::m_Toggle)},
                               {operation("Setting_audio", &Settings::Setting_audio)});
}

// The toggle keeps its authored state: it is not read back from the store.
void Settings::start() { m_Toggle = object().toggle ? &object() : nullptr; }

void Settings::Setting_audio() {
    SceneObject* toggle = m_Toggle.get();
    if (!toggle || !toggle->toggle) return;
    bool on = toggle->toggle->is_on;
    store().set_int(keys::audio_state, on ? 1 : 0);
    world().log(on ? "True" : "False");
}

ComponentType Tutorial_Manager::describe() {
    return make_type<Tutorial_Manager>("Tutorial_Manager",
                                       {
                                           field("Tutorial_1", &Tutorial_Manager::Tutorial_1),
                                           field("Tutorial_2", &Tutorial_Manager::Tutorial_2),
                                           field("Gyro_panel", &Tutorial_Manager::Gyro_panel),
                                       },
                                       {operation("Tut_off", &Tutorial_Manager::Tut_off)});
}

void Tutorial_Manager::start() {
    set_active(Tutorial_1.get(), true);
    if (store().get_int(keys::tutmode) == 1) {
        set_active(Tutorial_1.get(), false);
        set_active(Tutorial_2.get(), false);
        set_active(Gyro_panel.get(), false);
    }
}

void Tutorial_Manager::Tut_off() { store().set_int(keys::tutmode, 1); }

ComponentType Tabs::describe() {
    return make_type<Tabs>("Tabs",
                           {
                               field("Tab_1", &Tabs::Tab_1),
                               field("Tab_2", &Tabs::Tab_2),
                               field("Tab_3", &Tabs::Tab_3),
                           },
                           {
                               operation("Tab_1_click", &Tabs::Tab_1_click),
                               operation("Tab_2_click", &Tabs::Tab_2_click),
                               operation("Tab_3_click", &Tabs::Tab_3_click),
                           });
}

namespace {
// Later siblings are drawn over earlier ones: the last place is the front.
void bring_to_front(SceneObject* tab) {
    if (tab) tab->set_as_last_sibling();
}
}  // namespace

void Tabs::Tab_1_click() { bring_to_front(Tab_1.get()); }
void Tabs::Tab_2_click() { bring_to_front(Tab_2.get()); }
void Tabs::Tab_3_click() { bring_to_front(Tab_3.get()); }

}  // namespace marbelo
