#pragma once
// The component registry of the game: every gameplay component class, by the name scenes use.
#include "core/fields.h"

namespace marbelo {

/// Adds every gameplay component class of the game to `registry`.
void register_all_components(ComponentRegistry& registry);

}  // namespace marbelo
