#include "economy/theme_manager.h"

#include <string>

#include "core/counters.h"
#include "core/keys.h"

namespace marbelo {

ComponentType Theme_Manager::describe() {
    return make_type<Theme_Manager>("Theme_Manager",
                                    {
                                        field("Theme_2_Collect", &Theme_Manager::Theme_2_Collect),
                                        field("Theme_2", &Theme_Manager::Theme_2),
                                    },
                                    {operation("Buy_Theme", &Theme_Manager::Buy_Theme)});
}

void Theme_Manager::start() {
    // Shown once per visit; values above 25 read as they are ("31/25").
    set_label(Theme_2_Collect.get(), std::to_string(store().get_int(keys::g_coin)) + "/" +
                                         std::to_string(free_unlock_coins));
    if (store().get_int(keys::theme_2_state) == 1) show_unlocked();
}

void Theme_Manager::tick(float) {
    PreferenceStore& prefs = store();
    if (prefs.get_int(keys::g_coin) >= free_unlock_coins || prefs.get_int(keys::theme_2_state) == 1) {
        show_unlocked();
        prefs.set_int(keys::theme_2_state, 1);
        prefs.save();  // cheap: the store writes nothing when nothing changed
    }
}

void Theme_Manager::show_unlocked() {
    SceneObject* button = Theme_2.get();
    if (!button) return;
    if (button->button) button->button->interactable = true;
    for (size_t locked_part : {1u, 2u, 3u}) set_active(button->child(locked_part), false);
    set_active(button->child(5), true);
}

void Theme_Manager::Buy_Theme() {
    PreferenceStore& prefs = store();
    int32_t balance = prefs.get_int(keys::star_score);
    if (balance < theme_price) return;
    prefs.set_int(keys::star_score, saturating_sub(balance, theme_price));
    prefs.set_int(keys::theme_2_state, 1);
    // Buying opens levels up to 12 but never takes back levels already reached.
    if (prefs.get_int(keys::scene) < unlocked_progress) prefs.set_int(keys::scene, unlocked_progress);
    // The level map's navigation re-applies its locks at once (called by name: no flow header here).
    if (SceneObject* camera = world().main_camera())
        if (Component* navigation = camera->component("Scene_Manager"))
            if (const OperationInfo* lock = navigation->type().operation("Lock_System"))
                lock->call(*navigation, FieldValue{});
    prefs.save();
}

}  // namespace marbelo
