#include "economy/powers_management.h"

namespace marbelo {

void register_economy_components(ComponentRegistry& registry) { registry.add<Powers_Management>(); }

}  // namespace marbelo
