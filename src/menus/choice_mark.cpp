#include "menus/choice_mark.h"

#include "core/scene_helpers.h"

namespace marbelo {

ComponentType Stored_Choice_Mark::describe() {
    return make_type<Stored_Choice_Mark>("Stored_Choice_Mark",
                                         {
                                             field("key", &Stored_Choice_Mark::key),
                                             field("value", &Stored_Choice_Mark::value),
                                             field("Mark", &Stored_Choice_Mark::Mark),
                                         },
                                         {});
}

void Stored_Choice_Mark::tick(float) {
    if (key.empty()) return;
    set_active(Mark.get(), store().get_int(key) == value);
}

ComponentType Stored_Name_Mark::describe() {
    return make_type<Stored_Name_Mark>(
        "Stored_Name_Mark", {field("key", &Stored_Name_Mark::key), field("Mark", &Stored_Name_Mark::Mark)}, {});
}

void Stored_Name_Mark::tick(float) {
    if (key.empty()) return;
    set_active(Mark.get(), store().get_string(key) == object().name);
}

}  // namespace marbelo
