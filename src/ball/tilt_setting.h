#pragma once
// The player's tilt tuning in the Controls tab and on the pause panel: "Set level here" (after a
// 3-2-1 hold, the phone's pose then reads as level), the sensitivity and the dead zone, each
// stepped by a pair of buttons, with labels that show them in the stored language.
#include "core/fields.h"

namespace marbelo {

class Tilt_Setting : public Component {
public:
    static constexpr float hold_seconds = 3.0f;
    static constexpr float sensitivity_step = 0.1f;
    static constexpr float dead_zone_step = 0.01f;

    ObjectRef Countdown;         // "Hold still… 3", then "Level set"
    ObjectRef Sensitivity_info;  // "Sensitivity: 1.0×"
    ObjectRef Dead_zone_info;    // "Dead zone: 0.00 g"

    void tick(float dt) override;
    void Set_level_here();
    void Forget_level();
    void Sensitivity_up() { step_sensitivity(+1); }
    void Sensitivity_down() { step_sensitivity(-1); }
    void Dead_zone_up() { step_dead_zone(+1); }
    void Dead_zone_down() { step_dead_zone(-1); }
    static ComponentType describe();

private:
    void step_sensitivity(int direction);
    void step_dead_zone(int direction);
    void show_countdown();

    float hold_left = 0.0f;  // seconds of real time until the pose is taken; 0: no hold runs
    bool holding = false;
};

}  // namespace marbelo
