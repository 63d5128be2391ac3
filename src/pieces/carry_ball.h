#pragma once
// The shared step of the trampoline and the wind area: once started, they take the player's
// control away and carry the ball to their target.
#include "core/component.h"

namespace marbelo {

/// Sets the ball controller's speed to 0 and moves the ball toward `target` by `speed` × `dt`.
void carry_ball_toward(SceneObject& ball, Vec2 target, float speed, float dt);

}  // namespace marbelo
