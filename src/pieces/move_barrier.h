#pragma once
// A barrier that waits for its star: once the star is collected it slides to its target.
#include "core/fields.h"

namespace marbelo {

class Move_Barrier : public Component {
public:
    /// Level 11 (build index 13) lets its barriers slide along x only.
    static constexpr int horizontal_only_build_index = 13;

    bool move_state = false;  // set by the star whose `barrier` names this object
    float speed = 10.0f;      // units per second of game time
    Vec2 target;

    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
