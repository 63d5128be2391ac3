#include "core/fields.h"

namespace marbelo {

void register_obstacle_pieces(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
