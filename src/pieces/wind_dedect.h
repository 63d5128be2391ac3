#pragma once
// A wind area: once anything enters it, it carries the ball to its target, with the ball's
// x position frozen for physics and its animation playing.
#include "core/fields.h"

namespace marbelo {

class Wind_dedect : public Component {
public:
    float speed = 4.0f;  // units per second of game time
    Vec2 target;
    bool move_state = false;  // carrying has started; never cleared
    ObjectRef ball;           // "ball", found at scene start

    void start() override;
    void tick(float dt) override;
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
