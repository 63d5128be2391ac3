#include "app/demo_pilot.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/game.h"

namespace marbelo {

namespace {

constexpr float braking_gain = 3.0f;   // wanted speed per unit of distance left (slows into a point)
constexpr float steering_gain = 1.2f;  // axis per unit of speed still missing
constexpr float rest_speed = 0.3f;     // a "stop" waypoint is held until the ball is this slow
constexpr float default_speed = 4.5f;  // just under the ball's usual top speed


SceneObject* ball_of(Game& game) { return game.find("ball"); }

}  // namespace

bool DemoPilot::see(Game& game, BallView& out) const {
    SceneObject* ball = ball_of(game);
    if (!ball || !ball->body()) return false;
    if (hand_) return hand_->view(out);
    out = {{ball->position().x, ball->position().y}, ball->body()->velocity()};
    return true;
}

void DemoPilot::hold_toward(Game& game, Vec2 point, float speed_cap) {
    InputState& input = game.input_state();
    BallView ball;
    if (!see(game, ball)) {
        input.horizontal = input.vertical = 0.0f;
        return;
    }
    if (hand_) speed_cap *= hand_->speed_factor();
    Vec2 off{point.x - ball.position.x, point.y - ball.position.y};
    float distance = length(off);
    float wanted_speed = std::min(speed_cap, braking_gain * distance);
    Vec2 wanted = distance > 1e-4f ? Vec2{off.x / distance * wanted_speed, off.y / distance * wanted_speed} : Vec2{};
    if (hand_) wanted = hand_->keep_berth(wanted, ball.position);
    Vec2 axes{std::clamp((wanted.x - ball.velocity.x) * steering_gain, -1.0f, 1.0f),
              std::clamp((wanted.y - ball.velocity.y) * steering_gain, -1.0f, 1.0f)};
    if (hand_) axes = hand_->shake(axes);
    input.horizontal = axes.x;
    input.vertical = axes.y;
}

void DemoPilot::finish_step(Game& game) {
    // A waypoint just reached is where the ball is meant to be: it is held there (a human's late
    // view of the ball would otherwise hold it where it was a moment ago).
    const SolutionStep& done_step = solution_.steps[next_];
    ++next_;
    step_started_ = false;
    if (hand_ && done_step.kind == SolutionStep::Kind::Roll) hold_point_ = done_step.to;
    else if (BallView ball; see(game, ball)) hold_point_ = ball.position;
}

void DemoPilot::steer(Game& game) {
    if (done()) {
        hold_toward(game, hold_point_, default_speed);
        return;
    }
    const SolutionStep& step = solution_.steps[next_];
    BallView ball;
    bool seen = see(game, ball);
    switch (step.kind) {
        case SolutionStep::Kind::Roll: {
            float cap = step.speed > 0.0f ? step.speed : default_speed;
            hold_toward(game, step.to, cap);
            if (!seen) return;
            Vec2 off{step.to.x - ball.position.x, step.to.y - ball.position.y};
            // A player's eye and hand are less exact: near enough is a little farther off.
            bool near = length(off) <= step.within + (hand_ ? hand_->reach_slack() : 0.0f);
            bool slow = !step.stop || length(ball.velocity) <= rest_speed;
            if (near && slow) finish_step(game);
            return;
        }
        case SolutionStep::Kind::Wait:
            if (!step_started_) {
                step_started_ = true;
                wait_until_ = game.game_time() + step.seconds;
                if (seen) hold_point_ = ball.position;
            }
            hold_toward(game, hold_point_, default_speed);
            if (game.game_time() >= wait_until_) finish_step(game);
            return;
        case SolutionStep::Kind::Press:
        case SolutionStep::Kind::Tap: {
            SceneObject* target = game.find_any(step.path);
            if (!target) {
                trouble_ = (step.kind == SolutionStep::Kind::Press ? "press " : "tap ") + step.path + ": no such object";
            } else if (step.kind == SolutionStep::Kind::Press) {
                if (!game.press(*target)) trouble_ = "press " + step.path + ": the button did not take the click";
            } else {
                game.tap(*target);
            }
            hold_toward(game, hold_point_, default_speed);
            finish_step(game);
            return;
        }
    }
}

}  // namespace marbelo
