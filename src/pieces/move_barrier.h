#pragma once
// A barrier that waits for its star: once the star is collected it slides to its target.
#include "core/fields.h"

namespace marbelo {

class Move_Barrier : public Component {
public:
    bool move_state = false;  // set by the star whose `barrier` names this object
    float speed = 10.0f;
    Vec2 target;

    static ComponentType describe();
};

}  // namespace marbelo
