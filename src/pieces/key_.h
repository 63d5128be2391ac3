#pragma once
// A key: something entering its area swings its door open; the key vanishes once the door is open.
#include "core/fields.h"

namespace marbelo {

class Key_ : public Component {
public:
    static constexpr float door_degrees_per_second = 100.0f;

    ObjectRef door;
    bool Open_state = false;  // the door is turning open

    void tick(float dt) override;
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();
};

/// Turns an angle toward 0 the shorter way by at most `max_degrees`; lands exactly on 0.
float turn_toward_zero(float degrees, float max_degrees);

}  // namespace marbelo
