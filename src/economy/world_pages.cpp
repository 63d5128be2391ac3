#include "economy/world_pages.h"

#include "core/keys.h"

namespace marbelo {

ComponentType World_Pages::describe() {
    return make_type<World_Pages>("World_Pages",
                                  {field("World_1", &World_Pages::World_1), field("World_2", &World_Pages::World_2)},
                                  {
                                      operation("Show_world_1", &World_Pages::Show_world_1),
                                      operation("Show_world_2", &World_Pages::Show_world_2),
                                  });
}

void World_Pages::start() {
    // The same test as the theme button's: open by the coins or bought.
    PreferenceStore& prefs = store();
    bool second_open = prefs.get_int(keys::g_coin) > 24 || prefs.get_int(keys::theme_2_state) == 1;
    int64_t next_level = static_cast<int64_t>(prefs.get_int(keys::scene)) + 1;
    show(second_open && next_level > levels_per_world);
}

void World_Pages::show(bool second) {
    for (auto& o : World_1) set_active(o.get(), !second);
    for (auto& o : World_2) set_active(o.get(), second);
}

void World_Pages::Show_world_1() { show(false); }
void World_Pages::Show_world_2() { show(true); }

}  // namespace marbelo
