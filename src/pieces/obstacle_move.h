#pragma once
// A swinging obstacle: back and forth on a short diagonal, at a speed drawn for each obstacle.
#include "core/fields.h"

namespace marbelo {

class Obstacle_move : public Component {
public:
    /// The far end of the swing, from the start position (mirrored when `negative`).
    static constexpr Vec2 reach{0.42f, 0.9f};
    static constexpr float slowest = 0.1f;
    static constexpr float fastest = 0.5f;

    bool disposable = false;  // heading back to `target_base`; flips on every arrival
    float step = 0.0f;        // distance per frame tick, fixed at scene start
    Vec2 target;              // far end, computed at scene start
    Vec2 target_base;         // near end (the start position), computed at scene start
    bool negative = false;    // swing toward lower x and y

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
