#include "flow/level_text.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Level_Text::describe() {
    return make_type<Level_Text>("Level_Text", {field("en", &Level_Text::en), field("tr", &Level_Text::tr)}, {});
}

void Level_Text::awake() {
    if (!object().text) return;
    const std::string& chosen = store().get_string(keys::language) == "tr" && !tr.empty() ? tr : en;
    if (!chosen.empty()) object().text->text = chosen;
}

}  // namespace marbelo
