#include "flow/level_button.h"

#include <charconv>
#include <string>

#include "core/scene_object.h"

namespace marbelo {

int32_t level_of_button(const SceneObject& o) {
    for (const SceneObject* at = o.parent(); at; at = at->parent()) {
        const std::string& name = at->name;
        int32_t n = 0;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
        if (error == std::errc() && end == name.data() + name.size() && n > 0) return n;
    }
    return 0;
}

}  // namespace marbelo
