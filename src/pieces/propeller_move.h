#pragma once
// A propeller: turns a fixed angle every frame tick, counter-clockwise on screen.
#include "core/fields.h"

namespace marbelo {

class Propeller_move : public Component {
public:
    static constexpr float degrees_per_tick = 4.0f;  // per tick, not per second: it turns while paused

    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
