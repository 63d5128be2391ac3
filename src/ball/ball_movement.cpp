#include "ball/ball_movement.h"

#include "ball/gyro_mode.h"
#include "core/keys.h"
#include "core/level_state.h"

namespace marbelo {

ComponentType Ball_Movement::describe() {
    return make_type<Ball_Movement>("Ball_Movement",
                                    {
                                        field("speed", &Ball_Movement::speed),
                                        field("maxspeed", &Ball_Movement::maxspeed),
                                        field("input", &Ball_Movement::input),
                                        field("scale_state", &Ball_Movement::scale_state),
                                        field("first_position_x", &Ball_Movement::first_position_x),
                                        field("first_position_y", &Ball_Movement::first_position_y),
                                        state("gyro_mode", &Ball_Movement::gyro_mode),
                                    },
                                    {});
}

void Ball_Movement::start() {
    Vec3 start = object().position();
    first_position_x = start.x;
    first_position_y = start.y;
    store().set_float(keys::first_position_x, first_position_x);
    store().set_float(keys::first_position_y, first_position_y);

    dirInit = {0.0f, 0.5f, world().input().acceleration.z};

    // The tilt mode holds for the whole level; an unknown stored value keeps mode 0.
    int32_t stored = store().get_int(keys::gyromode);
    if (stored == 0 || stored == 30 || stored == 90) gyro_mode = stored;
}

void Ball_Movement::tick(float) {
    grow_in();
    read_input();
    push();
    show_infinity_effect();
}

void Ball_Movement::grow_in() {
    if (!scale_state) return;
    Vec3 scale = object().local_scale();
    if (scale.x < normal_size) {
        object().set_local_scale({scale.x + grow_step, scale.y + grow_step, scale.z});
    } else {
        object().set_local_scale({normal_size, normal_size, 0.0f});
        scale_state = false;
    }
}

void Ball_Movement::read_input() {
    const InputState& in = world().input();
    if (in.device == DeviceType::Desktop) {
        // The stick (which drives the same axes) rests inside the player's dead zone too.
        input = without_dead_zone({in.axis("Horizontal"), in.axis("Vertical")}, tuning().dead_zone);
        return;
    }
    Vec3 a = in.acceleration;
    switch (gyro_mode) {
        case 90: input = {a.x + 0.0f, a.y + 0.9f}; break;
        case 30: input = {a.x + dirInit.x, a.y + dirInit.y}; break;
        case 0: input = {a.x, a.y}; break;
        default: return;
    }
    input = tuned_tilt(input, a, tuning());
}

const TiltTuning& Ball_Movement::tuning() {
    uint64_t revision = store().revision();
    if (!tuning_read_ || revision != tuning_revision_) {
        tuning_ = TiltTuning::read(store());
        tuning_revision_ = revision;
        tuning_read_ = true;
    }
    return tuning_;
}

void Ball_Movement::push() {
    Body* body = object().body();
    if (!body) return;
    if (length(body->velocity()) < maxspeed) body->add_force(input * speed);
}

void Ball_Movement::show_infinity_effect() {
    auto* powers = powers_.on_camera(world());
    if (powers && powers->infinity_state) set_active(object().child(1), true);
}

}  // namespace marbelo
