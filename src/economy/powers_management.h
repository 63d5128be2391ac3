#pragma once
// The power-up manager on the main camera: stock labels, the five power-up buttons and the
// infinity countdown; other pieces read its flags.
#include "core/fields.h"

namespace marbelo {

class Powers_Management : public Component {
public:
    ObjectRef star_text;
    ObjectRef bomb_text;
    ObjectRef infinity_text;
    ObjectRef heart_text;
    ObjectRef hint_text;
    ObjectRef Tutorial_image;
    ObjectRef Panel_Hint;
    bool wall_state = false;
    bool hint_state = false;
    bool infinity_state = false;
    float infinity_time = 5.0f;
    bool tutorial_state = true;
    BodyConstraints originalConstraints;
    ObjectRef i_time_text;

    static ComponentType describe();
};

}  // namespace marbelo
