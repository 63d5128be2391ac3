#include "menus/start_language.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Start_Language::describe() { return make_type<Start_Language>("Start_Language", {}, {}); }

void Start_Language::start() {
    // Whatever the last run chose, a launch starts in English with the default skin.
    store().set_string(keys::language, "en");
    store().set_string(keys::main_sc, "Select_0");
    store().save();
    start_routine(open_loading_screen());
}

Routine Start_Language::open_loading_screen() {
    // Asking again is harmless: the routine ends with its scene once "Loading" replaces it.
    for (;;) {
        co_await wait(title_seconds);
        world().open_scene("Loading");
    }
}

}  // namespace marbelo
