#pragma once
// An enemy: the ball touching it ends the level in a game over, unless infinity runs.
#include "core/fields.h"

namespace marbelo {

class Enemy_dedect : public Component {
public:
    ObjectRef GameOver_panel;  // the level's game-over panel

    void on_contact(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
