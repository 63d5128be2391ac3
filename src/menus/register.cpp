#include "core/fields.h"

namespace marbelo {

void register_menu_components(ComponentRegistry& registry) { (void)registry; }

}  // namespace marbelo
