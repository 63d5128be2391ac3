/*
 * Passes one registry through six registration functions in turn, one for each group of components
 * the program has.
 */
#include "core/fields.h"

namespace marbelo {

void register_all_components(ComponentRegistry& registry) {
    register_ball_components(registry);
    register_piece_components(registry);
    register_flow_components(registry);
    register_economy_components(registry);
    register_menu_components(registry);
    register_service_components(registry);
}

}  // namespace marbelo
