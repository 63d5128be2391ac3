#pragma once
// What the game reads of the player's input, sampled once per frame.
#include <string_view>

#include "core/math.h"

namespace marbelo {

enum class DeviceType { Desktop, Handheld };

struct InputState {
    float horizontal = 0.0f;           // axis "Horizontal", -1..1
    float vertical = 0.0f;             // axis "Vertical", -1..1
    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // in g; a phone lying flat reads (0, 0, -1)
    DeviceType device = DeviceType::Desktop;

    /// The value of a named input axis; an unknown name reads 0.
    float axis(std::string_view name) const {
        if (name == "Horizontal") return horizontal;
        if (name == "Vertical") return vertical;
        return 0.0f;
    }
};

}  // namespace marbelo
