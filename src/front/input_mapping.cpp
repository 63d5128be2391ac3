#include "front/input_mapping.h"

#include <algorithm>
#include <cmath>

namespace marbelo {

namespace {

constexpr float standard_gravity = 9.80665f;  // SDL_STANDARD_GRAVITY
constexpr float stick_dead_zone = 0.19f;

float step_toward(float from, float to, float max_step) {
    if (std::fabs(to - from) <= max_step) return to;
    return from + (to > from ? max_step : -max_step);
}

}  // namespace

float SmoothedAxis::update(int direction, float dt) {
    dt = std::max(dt, 0.0f);
    if (direction == 0) {
        value = step_toward(value, 0.0f, gravity * dt);
        return value;
    }
    float target = direction > 0 ? 1.0f : -1.0f;
    if (value * target < 0.0f) value = 0.0f;  // reversal: snap through zero first
    value = step_toward(value, target, sensitivity * dt);
    return value;
}

float stick_value(int raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    float magnitude = std::fabs(v);
    if (magnitude < stick_dead_zone) return 0.0f;
    float scaled = (magnitude - stick_dead_zone) / (1.0f - stick_dead_zone);
    return v < 0.0f ? -scaled : scaled;
}

Vec3 accelerometer_to_g(const float sdl_values[3], Landscape landscape) {
    // SDL keeps the portrait phone's axes: x to its right, y to its top, z out of the screen.
    float dx = sdl_values[0], dy = sdl_values[1], dz = sdl_values[2];
    float sx = 0.0f, sy = 0.0f;
    if (landscape == Landscape::RightSideUp) {
        sx = -dy;  // the phone's top points to the screen's left
        sy = dx;
    } else {
        sx = dy;
        sy = -dx;
    }
    // SDL reads the push that holds the phone up; the game reads the pull of the earth.
    return {-sx / standard_gravity, -sy / standard_gravity, -dz / standard_gravity};
}

Vec3 pointer_tilt(Vec2 offset_fraction) {
    float x = std::clamp(offset_fraction.x, -1.0f, 1.0f);
    float y = std::clamp(offset_fraction.y, -1.0f, 1.0f);
    float flat = 1.0f - x * x - y * y;
    return {x, y, flat > 0.0f ? -std::sqrt(flat) : 0.0f};
}

}  // namespace marbelo
