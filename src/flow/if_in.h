#pragma once
// The two trigger areas of level 11: which side of its gate the ball last passed.
#include "core/fields.h"

namespace marbelo {

/// Entering this area clears `Level_Manager.In_state`: the ball is on the safe side.
class If_in : public Component {
public:
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();
};

/// Entering this area sets `Level_Manager.In_state`: the gate ends the level if it holds.
class If_in_2 : public Component {
public:
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
