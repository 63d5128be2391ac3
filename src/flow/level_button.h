#pragma once
// A level-map button is named by its level number: what sits on it finds its level so.
#include <cstdint>

namespace marbelo {

class SceneObject;

/// The level of the nearest object above `o` named by a level number ("7"), 0 when none is.
int32_t level_of_button(const SceneObject& o);

}  // namespace marbelo
