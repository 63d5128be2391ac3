#pragma once
// A wind hazard: whatever touches it is blown away and the level ends in a game over.
#include "core/fields.h"

namespace marbelo {

class Wind_state : public Component {
public:
    ObjectRef GameOverPanel;  // the level's game-over panel

    void on_contact(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
