#include "core/fields.h"

namespace marbelo {

void register_service_components(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
