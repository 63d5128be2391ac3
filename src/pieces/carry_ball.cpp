#include "pieces/carry_ball.h"

#include "ball/ball_movement.h"

namespace marbelo {

void carry_ball_toward(SceneObject& ball, Vec2 target, float speed, float dt) {
    if (auto* controller = ball.get<Ball_Movement>()) controller->speed = 0.0f;
    ball.set_position(move_towards(xy(ball.position()), target, speed * dt));
}

}  // namespace marbelo
