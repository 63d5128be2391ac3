#pragma once
// What the timed gates of levels 11 and 16 show the player: once the gate is armed (every star
// collected, or the four watched stars gone), a countdown of the seconds left before the level
// manager's first check (by then the ball must be in the hole, or on level 11 off the losing
// side), red while the ball is on the losing side of level 11's gate and green on the safe side,
// gone once the ball is in the hole. It only shows; the rule itself is the level manager's.
#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Level_Manager;

class Gate_Countdown : public Component {
public:
    /// Level data: the gate's delay in seconds, and the label that shows what is left of it
    /// (hidden until the gate is armed).
    float seconds = 5.0f;
    ObjectRef label;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

    /// Seconds of game time since the gate was armed; negative while it is not.
    float armed_for() const { return armed_for_; }

private:
    static bool armed(const Level_Manager& manager);
    void show(float left, bool danger);

    float armed_for_ = -1.0f;
    SceneLookup<Level_Manager> manager_;
    SceneLookup<PowerFlags> powers_;
};

}  // namespace marbelo
