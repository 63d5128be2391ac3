#include "menus/readable_setting.h"

#include <string_view>

#include "core/keys.h"

namespace marbelo {

namespace {

// Only the readability keys: a scene cannot point this at the player's progress.
bool readable_key(std::string_view key) {
    return key == keys::colour_cues || key == keys::reduced_motion || key == keys::high_contrast ||
           key == keys::text_percent;
}

}  // namespace

ComponentType Readable_Setting::describe() {
    return make_type<Readable_Setting>("Readable_Setting", {field("key", &Readable_Setting::key)},
                                       {operation("Setting_readable", &Readable_Setting::Setting_readable)});
}

void Readable_Setting::start() {
    if (!readable_key(key)) {
        world().log("Readable_Setting: not a readability key: " + key);
        return;
    }
    int32_t stored = store().get_int(key);
    if (object().toggle) object().toggle->is_on = stored == 1;
    if (object().dropdown) {
        object().dropdown->value = 0;
        for (int i = 0; i < 3; ++i)
            if (stored == text_percents[i]) object().dropdown->value = i;
    }
}

void Readable_Setting::Setting_readable() {
    if (!readable_key(key)) return;
    if (object().toggle) store().set_int(key, object().toggle->is_on ? 1 : 0);
    else if (object().dropdown) {
        int i = object().dropdown->value;
        store().set_int(key, i >= 0 && i < 3 ? text_percents[i] : 100);
    } else {
        return;
    }
    store().save();
}

}  // namespace marbelo
