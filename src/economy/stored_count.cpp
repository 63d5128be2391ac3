#include "economy/stored_count.h"

#include <string>

namespace marbelo {

ComponentType Stored_Count::describe() {
    return make_type<Stored_Count>("Stored_Count", {field("key", &Stored_Count::key)}, {});
}

void Stored_Count::tick(float) { set_label(&object(), std::to_string(store().get_int(key))); }

}  // namespace marbelo
