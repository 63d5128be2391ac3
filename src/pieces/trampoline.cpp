#include "pieces/trampoline.h"

#include "pieces/carry_ball.h"

namespace marbelo {

ComponentType Trampoline::describe() {
    // Its tick does nothing until move_state is set.
    return ticking_while(make_type<Trampoline>("Trampoline",
                                 {
                                     state("speed", &Trampoline::speed),
                                     field("target", &Trampoline::target),
                                     field("move_state", &Trampoline::move_state),
                                     state("ball", &Trampoline::ball),
                                 },
                                 {}),
                         &Trampoline::move_state);
}

void Trampoline::start() { ball = world().find("ball"); }

void Trampoline::on_contact(SceneObject&) { move_state = true; }

void Trampoline::tick(float dt) {
    if (!move_state || !ball) return;
    carry_ball_toward(*ball.get(), target, speed, dt);
}

}  // namespace marbelo
