#include "economy/power_heart.h"

#include <string>

#include "core/keys.h"

namespace marbelo {

ComponentType Power_Heart::describe() {
    return make_type<Power_Heart>("Power_Heart",
                                  {state("heart_stock", &Power_Heart::heart_stock),
                                   field("heart_text", &Power_Heart::heart_text)},
                                  {});
}

void Power_Heart::tick(float) {
    heart_stock = store().get_int(keys::heart_stock);
    set_label(heart_text.get(), std::to_string(heart_stock));
}

}  // namespace marbelo
