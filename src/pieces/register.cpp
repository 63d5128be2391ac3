#include "core/fields.h"

namespace marbelo {

// The level-play pieces (finish hole, pickups) and the obstacles and hazards live in their
// own files; each group registers itself.
void register_level_play_pieces(ComponentRegistry& registry);
void register_obstacle_pieces(ComponentRegistry& registry);

void register_piece_components(ComponentRegistry& registry) {
    register_level_play_pieces(registry);
    register_obstacle_pieces(registry);
}

}  // namespace marbelo
