#pragma once
// The slow-down area near the finish hole: half speed while the ball is inside (until the
// level manager's next tick sets the time scale from its panels).
#include "core/fields.h"

namespace marbelo {

class hole_effect : public Component {
public:
    static constexpr float slow_motion = 0.5f;

    void on_trigger_enter(SceneObject& other) override;
    void on_trigger_exit(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
