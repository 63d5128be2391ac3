#pragma once
// A trampoline: once anything touches it, it carries the ball to its target and holds it there.
#include "core/fields.h"

namespace marbelo {

class Trampoline : public Component {
public:
    float speed = 20.0f;  // units per second of game time
    Vec2 target;
    bool move_state = false;  // carrying has started; never cleared
    ObjectRef ball;           // "ball", found at scene start

    void start() override;
    void tick(float dt) override;
    void on_contact(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
