#include "core/fields.h"

namespace marbelo {

void register_flow_components(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
