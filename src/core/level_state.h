#pragma once
// The level fields the gameplay folders share. Each class is the part of one component that
// other folders read or write: pickups count stars on the level manager, the hole opens its
// panels, power-ups reset the rating timer, the shrinker makes the ball grow back. A folder
// finds another's component through these bases (`find_component<LevelCounters>`), so no
// gameplay folder includes another's headers and the folders build as separate libraries.
// The defaults live here, once; the owning component's field table names the fields.
#include <cstdint>

#include "core/component.h"

namespace marbelo {

/// Shared part of `Level_Manager` (flow): the star count and target, the end panels.
class LevelCounters : public Component {
public:
    int32_t food_count = 0;
    int32_t food_num = 0;
    ObjectRef Panel_gameover;
    ObjectRef Panel_win;
};

/// Shared part of `Powers_Management` (economy): the power-up flags pieces react to.
class PowerFlags : public Component {
public:
    ObjectRef Tutorial_image;
    ObjectRef Panel_Hint;
    bool wall_state = false;  // a bomb is armed: the next barrier tap uses it
    bool infinity_state = false;
    bool tutorial_state = true;
};

/// Shared part of `Grade` (flow): the level timer and the "a star was just taken" flag.
class RatingState : public Component {
public:
    float level_time = 0.0f;
    bool temp_state = false;
};

/// Shared part of `Star_Win` (flow): the level's star count and its finish flag.
class StarTally : public Component {
public:
    int32_t star_win_state = 0;
    bool level_finish_state = false;
};

/// Shared part of `Ball_Movement` (ball): its force and the grow-back flag.
class BallControl : public Component {
public:
    float speed = 0.0f;        // force per unit of input
    bool scale_state = false;  // growing back to the normal size
};

}  // namespace marbelo
