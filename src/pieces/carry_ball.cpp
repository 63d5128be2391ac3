#include "pieces/carry_ball.h"

#include "core/level_state.h"

namespace marbelo {

void carry_ball_toward(SceneObject& ball, Vec2 target, float speed, float dt) {
    if (auto* controller = ball.get<BallControl>()) controller->speed = 0.0f;
    ball.set_position(move_towards(xy(ball.position()), target, speed * dt));
}

}  // namespace marbelo
