#include "flow/level_best.h"

#include <cstdint>

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "flow/level_button.h"

namespace marbelo {

ComponentType Level_Best::describe() {
    return make_type<Level_Best>("Level_Best", {field("en", &Level_Best::en), field("tr", &Level_Best::tr)}, {});
}

int32_t Level_Best::level() const { return level_of_button(object()); }

void Level_Best::tick(float) {
    // Recomputed on every tick like the button's stars, so a score stored meanwhile shows at once.
    int32_t n = level();
    // Level n is build index n + 2; a best of 0 or less is no best (a level never finished).
    int32_t best = n > 0 && n < INT32_MAX - 2 ? store().get_int(keys::best_score(n + 2)) : 0;
    if (best <= 0) {
        set_label(&object(), "");
        return;
    }
    const std::string& word = store().get_string(keys::language) == "tr" ? tr : en;
    set_label(&object(), word + " " + std::to_string(best));
}

}  // namespace marbelo
