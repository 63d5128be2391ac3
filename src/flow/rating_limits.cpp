#include "flow/rating_limits.h"

#include "core/keys.h"
#include "flow/grade.h"

namespace marbelo {

namespace {

/// Seconds as a player reads a limit: up to two minutes in seconds, beyond in whole minutes.
std::string duration(int32_t seconds, bool turkish) {
    if (seconds < 120) return std::to_string(seconds) + (turkish ? " sn" : " s");
    return std::to_string(seconds / 60) + (turkish ? " dk" : " min");
}

}  // namespace

ComponentType Rating_Limits::describe() { return make_type<Rating_Limits>("Rating_Limits", {}, {}); }

std::string Rating_Limits::line(const IntList& limits, bool turkish) {
    if (limits.size() < 3) return "";
    bool any_finish = limits[2] >= any_finish_seconds;
    if (turkish)
        return "3 yıldız " + duration(limits[0], true) + " içinde, 2 yıldız " + duration(limits[1], true) +
               (any_finish ? ", 1 yıldız her bitirişte" : ", 1 yıldız " + duration(limits[2], true));
    return "3 stars within " + duration(limits[0], false) + ", 2 within " + duration(limits[1], false) +
           (any_finish ? ", 1 for any finish" : ", 1 within " + duration(limits[2], false));
}

void Rating_Limits::start() {
    auto* grade = on_main_camera<Grade>(world());
    if (!grade || !object().text) return;
    object().text->text = line(grade->difficult_level, store().get_string(keys::language) == "tr");
}

}  // namespace marbelo
