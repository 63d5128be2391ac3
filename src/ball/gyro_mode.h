#pragma once
// The tilt-mode setting: three controls store how the phone is held (0, 30 or 90 degrees),
// and a label shows the stored mode. The ball controller reads it when the next level starts.
#include "core/fields.h"

namespace marbelo {

class Gyro_mode : public Component {
public:
    ObjectRef Gyro_info;  // the label that shows the current mode

    void tick(float dt) override;
    void Zero_toggle();
    void Thirty_toggle();
    void Ninety_toggle();
    static ComponentType describe();

private:
    int32_t z = 0;
    int32_t t = 30;
    int32_t n = 90;
};

}  // namespace marbelo
