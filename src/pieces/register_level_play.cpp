#include "core/fields.h"

namespace marbelo {

void register_level_play_pieces(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
