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

void DemoPilot::hold_toward(Game& game, Vec2 point, float speed_cap) {
    InputState& input = game.input_state();
    SceneObject* ball = ball_of(game);
    if (!ball || !ball->body()) {
        input.horizontal = input.vertical = 0.0f;
        return;
    }
    Vec3 p = ball->position();
    Vec2 off{point.x - p.x, point.y - p.y};
    float distance = length(off);
    float wanted_speed = std::min(speed_cap, braking_gain * distance);
    Vec2 wanted = distance > 1e-4f ? Vec2{off.x / distance * wanted_speed, off.y / distance * wanted_speed} : Vec2{};
    Vec2 v = ball->body()->velocity();
    input.horizontal = std::clamp((wanted.x - v.x) * steering_gain, -1.0f, 1.0f);
    input.vertical = std::clamp((wanted.y - v.y) * steering_gain, -1.0f, 1.0f);
}

void DemoPilot::finish_step(Game& game) {
    ++next_;
    step_started_ = false;
    if (SceneObject* ball = ball_of(game)) hold_point_ = {ball->position().x, ball->position().y};
}

void DemoPilot::steer(Game& game) {
    if (done()) {
        hold_toward(game, hold_point_, default_speed);
        return;
    }
    const SolutionStep& step = solution_.steps[next_];
    SceneObject* ball = ball_of(game);
    switch (step.kind) {
        case SolutionStep::Kind::Roll: {
            float cap = step.speed > 0.0f ? step.speed : default_speed;
            hold_toward(game, step.to, cap);
            if (!ball) return;
            Vec2 off{step.to.x - ball->position().x, step.to.y - ball->position().y};
            bool near = length(off) <= step.within;
            bool slow = !step.stop || (ball->body() && length(ball->body()->velocity()) <= rest_speed);
            if (near && slow) finish_step(game);
            return;
        }
        case SolutionStep::Kind::Wait:
            if (!step_started_) {
                step_started_ = true;
                wait_until_ = game.game_time() + step.seconds;
                if (ball) hold_point_ = {ball->position().x, ball->position().y};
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
