#include "pieces/wall_locator.h"

namespace marbelo {

ComponentType Wall_Locator::describe() {
    return make_type<Wall_Locator>("Wall_Locator", {field("walls", &Wall_Locator::walls)}, {});
}

}  // namespace marbelo
