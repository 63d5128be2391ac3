#include "flow/best_run.h"

#include <cmath>
#include <cstdio>

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "flow/level_button.h"

namespace marbelo {

ComponentType Best_Run::describe() {
    return make_type<Best_Run>("Best_Run", {field("label", &Best_Run::label), field("watch", &Best_Run::watch),
                                            field("en", &Best_Run::en), field("tr", &Best_Run::tr)},
                               {operation("Watch", &Best_Run::Watch)});
}

std::string Best_Run::time_text(float seconds, bool turkish) {
    char text[32];
    double hundredths = std::floor(static_cast<double>(seconds) * 100.0);  // never shown quicker than it was
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    std::string out = text;
    if (turkish)
        for (char& c : out)
            if (c == '.') c = ',';
    return out + (turkish ? " sn" : " s");
}

int32_t Best_Run::level() const {
    int32_t n = level_of_button(object());
    return n > 0 ? n : world().build_index() - 2;  // in a level: level N is build index N + 2
}

void Best_Run::tick(float) {
    RunDesk* runs = world().run_desk();
    int32_t n = level();
    std::optional<RunResult> best = runs && n > 0 ? runs->best_run(n) : std::nullopt;
    set_active(watch.get(), best.has_value());
    if (!label.get()) return;
    if (!best) {
        set_label(label.get(), "");
        return;
    }
    bool turkish = store().get_string(keys::language) == "tr";
    const std::string& words = turkish ? tr : en;
    set_label(label.get(), (words.empty() ? "" : words + " ") + time_text(best->time, turkish));
}

void Best_Run::Watch() {
    if (RunDesk* runs = world().run_desk(); runs && level() > 0) runs->watch_best_run(level());
}

}  // namespace marbelo
