#pragma once
// The player's ball: turns tilt or the keyboard axes into force, grows back after a shrink,
// and shows the infinity effect while infinity runs.
#include "core/fields.h"
#include "core/level_state.h"
#include "core/tilt_tuning.h"

namespace marbelo {

class Ball_Movement : public BallControl {
public:
    static constexpr float normal_size = 0.3883474f;
    static constexpr float grow_step = 0.01f;

    // Level data.
    float maxspeed = 0.0f;  // force is added only while slower than this
    Vec2 input;
    float first_position_x = 0.0f;
    float first_position_y = 0.0f;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

private:
    void grow_in();
    void read_input();
    void push();
    void show_infinity_effect();
    /// The player's tilt tuning, read again only after the store changed.
    const TiltTuning& tuning();

    Vec3 dirInit;
    int32_t gyro_mode = 0;
    SceneLookup<PowerFlags> powers_;
    TiltTuning tuning_;
    uint64_t tuning_revision_ = 0;
    bool tuning_read_ = false;
};

}  // namespace marbelo
