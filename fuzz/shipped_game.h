#pragma once
// What the fuzz targets that play the shipped game share between inputs: the component
// classes and the shipped build list (its prefabs, and the scenes a fuzzed input may open).
#include <string>

#include "core/fields.h"
#include "engine/scene/build_list.h"
#include "game/registry.h"

namespace marbelo {

struct ShippedGame {
    ComponentRegistry registry;
    BuildList list;
    ShippedGame() {
        register_all_components(registry);
        std::string error;
        list = BuildList::load(MARBELO_SOURCE_ASSETS, error).value_or(BuildList{});
        list.data_dir = MARBELO_SOURCE_ASSETS;
    }
};

}  // namespace marbelo
