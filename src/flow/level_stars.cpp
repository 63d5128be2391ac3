#include "flow/level_stars.h"

#include <string>

namespace marbelo {

ComponentType Level_stars::describe() {
    return make_type<Level_stars>("Level_stars", {field("level_star", &Level_stars::level_star)}, {});
}

SceneObject* Level_stars::star_image(size_t index) const {
    SceneObject* holder = object().child(2);
    return holder ? holder->child(3 + index) : nullptr;
}

void Level_stars::start() {
    for (size_t i = 0; i < 3; ++i) set_active(star_image(i), false);
    world().log(std::to_string(store().get_int(object().name)));
}

void Level_stars::tick(float) {
    // Only shows: the images hidden at start stay hidden unless the stored count earns them.
    int32_t stored = store().get_int(object().name);
    if (stored < 1 || stored > 3) return;
    for (int32_t i = 0; i < stored; ++i) set_active(star_image(static_cast<size_t>(i)), true);
}

}  // namespace marbelo
