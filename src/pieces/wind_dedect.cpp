#include "pieces/wind_dedect.h"

#include "pieces/carry_ball.h"

namespace marbelo {

ComponentType Wind_dedect::describe() {
    // Its tick does nothing until move_state is set.
    return ticking_while(make_type<Wind_dedect>("Wind_dedect",
                                  {
                                      state("speed", &Wind_dedect::speed),
                                      field("target", &Wind_dedect::target),
                                      field("move_state", &Wind_dedect::move_state),
                                      state("ball", &Wind_dedect::ball),
                                  },
                                  {}),
                         &Wind_dedect::move_state);
}

void Wind_dedect::start() { ball = world().find("ball"); }

void Wind_dedect::on_trigger_enter(SceneObject&) {
    move_state = true;
    SceneObject* b = ball.get();
    if (b && b->body()) b->body()->set_constraints({.freeze_x = true, .freeze_y = false, .freeze_rotation = false});
}

void Wind_dedect::tick(float dt) {
    SceneObject* b = ball.get();
    if (!move_state || !b) return;
    if (b->animator) b->animator->enabled = true;
    carry_ball_toward(*b, target, speed, dt);
}

}  // namespace marbelo
