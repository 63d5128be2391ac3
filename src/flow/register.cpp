#include "flow/grade.h"
#include "flow/if_in.h"
#include "flow/level_manager.h"
#include "flow/level_stars.h"
#include "flow/scene_manager.h"
#include "flow/star_win.h"

namespace marbelo {

void register_flow_components(ComponentRegistry& registry) {
    registry.add<Level_Manager>();
    registry.add<If_in>();
    registry.add<If_in_2>();
    registry.add<Grade>();
    registry.add<Star_Win>();
    registry.add<Level_stars>();
    registry.add<Scene_Manager>();
}

}  // namespace marbelo
