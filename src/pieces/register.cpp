#include "core/fields.h"

namespace marbelo {

void register_piece_components(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
