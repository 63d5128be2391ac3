#include "economy/power_heart.h"
#include "economy/power_wall.h"
#include "economy/powers_management.h"

namespace marbelo {

void register_economy_components(ComponentRegistry& registry) {
    registry.add<Powers_Management>();
    registry.add<Power_Wall>();
    registry.add<Power_Heart>();
}

}  // namespace marbelo
