#pragma once
// A bomb button with a tutorial cue of its own; it arms at most one bomb per scene.
#include "core/fields.h"

namespace marbelo {

class Power_Wall : public Component {
public:
    ObjectRef Tutorial_image;  // this button's tutorial cue
    ObjectRef wall_text;       // shows the bomb stock
    bool wall_state = false;   // this button has armed its bomb; never cleared
    bool tutorial_state = true;
    ObjectRef wall_icon;  // "Canvas/Button_pups_1", found at scene start

    void start() override;
    void tick(float dt) override;
    void Power_Wall_();
    static ComponentType describe();

private:
    Routine Call_();
    // The bomb button's pose before its cue moves it, given back when the cue stops, so that a
    // pulse stopped halfway does not leave the button grown or turned.
    Vec3 icon_scale_{1.0f, 1.0f, 1.0f};
    float icon_rotation_ = 0.0f;
};

}  // namespace marbelo
