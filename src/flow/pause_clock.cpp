#include "flow/pause_clock.h"

#include <cmath>

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "flow/grade.h"

namespace marbelo {

ComponentType Pause_Clock::describe() { return make_type<Pause_Clock>("Pause_Clock", {}, {}); }

std::string Pause_Clock::line(float seconds, int32_t limit, bool turkish) {
    // Whole seconds rounded down, as the timer above the board shows them.
    std::string now = std::to_string(static_cast<long long>(std::floor(std::max(seconds, 0.0f))));
    if (turkish) return "Süre " + now + " sn, üç yıldız için " + std::to_string(limit) + " sn";
    return "Time " + now + " s of " + std::to_string(limit) + " s for three stars";
}

void Pause_Clock::tick(float) {
    auto* grade = on_main_camera<Grade>(world());
    if (!grade || grade->difficult_level.empty()) {
        set_label(&object(), "");
        return;
    }
    set_label(&object(), line(grade->level_time, grade->difficult_level[0], store().get_string(keys::language) == "tr"));
}

}  // namespace marbelo
