#pragma once
// A label that shows how many hearts the player owns.
#include "core/fields.h"

namespace marbelo {

class Power_Heart : public Component {
public:
    int32_t heart_stock = 0;  // the value last read from "heart_stock"
    ObjectRef heart_text;

    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
