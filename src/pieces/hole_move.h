#pragma once
// A moving finish hole: twelve seconds into the level it slides left to `target.x`.
#include "core/fields.h"

namespace marbelo {

class Hole_move : public Component {
public:
    static constexpr float still_time = 12.0f;
    static constexpr float step_factor = 4.0f;

    Vec2 target;  // only x is used: where the slide stops

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

private:
    Routine wait_then_slide();

    bool disposable = false;  // sliding
    float step = 0.0f;        // distance per tick, fixed when the level starts
};

}  // namespace marbelo
