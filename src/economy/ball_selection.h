#pragma once
// On the ball of every level: draws the ball in the skin selected in the shop.
#include "core/fields.h"

namespace marbelo {

class Ball_selection : public Component {
public:
    StringList balls_name;  // select-button names, parallel to `balls`
    ObjectList balls;       // each skin's look: an object whose sprite (and child decorations) it shows

    void start() override;
    static ComponentType describe();

private:
    void wear(SceneObject& skin);
};

}  // namespace marbelo
