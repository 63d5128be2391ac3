#include "flow/level_best.h"

#include <cstdint>

#include "core/keys.h"
#include "core/level_numbers.h"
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
    // A best of 0 or less is no best (a level never finished); a level past the last build
    // index has none either.
    int32_t index = level_build_index(n);
    int32_t best = n > 0 && index < INT32_MAX ? store().get_int(keys::best_score(index)) : 0;
    if (best <= 0) {
        set_label(&object(), "");
        return;
    }
    const std::string& word = store().get_string(keys::language) == "tr" ? tr : en;
    set_label(&object(), word + " " + std::to_string(best));
}

}  // namespace marbelo
