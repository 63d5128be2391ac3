#pragma once
// What the player's devices mean to the game, without SDL: keyboard axis smoothing, the gamepad
// stick's dead zone, and the accelerometer turned into the acceleration components read.
#include "core/math.h"

namespace marbelo {

/// A keyboard axis that moves toward the pressed direction and falls back when released,
/// the way players know it: 3 units per second either way, snapping through zero on reversal.
struct SmoothedAxis {
    static constexpr float sensitivity = 3.0f;  // units per second toward a pressed direction
    static constexpr float gravity = 3.0f;      // units per second back to rest
    float value = 0.0f;

    /// `direction` is -1, 0 or +1 (both keys held read 0); `dt` is real time in seconds.
    float update(int direction, float dt);
};

/// A stick axis in -1..1 from SDL's raw -32768..32767, with a dead zone around the centre.
float stick_value(int raw);

/// Which way up the landscape screen is, relative to the phone held in portrait.
enum class Landscape {
    RightSideUp,  // the phone turned a quarter counter-clockwise (SDL_ORIENTATION_LANDSCAPE)
    LeftSideUp,   // turned clockwise (SDL_ORIENTATION_LANDSCAPE_FLIPPED)
};

/// SDL's accelerometer reading (m/s², device axes of the portrait phone, +9.81 away from the
/// earth) as the game's acceleration in g along the landscape screen: a phone lying flat reads
/// (0, 0, -1), tilting its right edge down gives a positive x.
Vec3 accelerometer_to_g(const float sdl_values[3], Landscape landscape);

/// A desktop stand-in for tilt: the pointer's offset from the play area's centre, as a fraction
/// of its half size on each axis (clamped to -1..1), read as the tilt of a phone.
Vec3 pointer_tilt(Vec2 offset_fraction);

}  // namespace marbelo
