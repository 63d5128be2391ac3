#pragma once
// The player's tuning of the tilt: a neutral pose taken with "Set level here", a sensitivity and
// a dead zone. With none of them set the ball reads each tilt mode exactly as it always did.
#include "core/math.h"
#include "core/store.h"

namespace marbelo {

struct TiltTuning {
    static constexpr float min_sensitivity = 0.5f;
    static constexpr float max_sensitivity = 2.0f;
    static constexpr float max_dead_zone = 0.1f;

    bool calibrated = false;
    Vec2 neutral;            // the acceleration (x, y) that reads as level
    float sensitivity = 1.0f;
    float dead_zone = 0.0f;  // in g for tilt, in stick travel for the keyboard axes

    /// The stored tuning; absent or out-of-range values read as the first behaviour's.
    static TiltTuning read(const PreferenceStore& store);
    /// Whether it changes nothing: no pose, sensitivity 1, no dead zone.
    bool neutral_default() const { return !calibrated && sensitivity == 1.0f && dead_zone == 0.0f; }
};

/// Stores `acceleration` as the neutral pose ("Set level here") and saves.
void store_neutral_pose(PreferenceStore& store, Vec3 acceleration);
/// Forgets the neutral pose and saves.
void clear_neutral_pose(PreferenceStore& store);

/// The tilt the ball is pushed by. `mode_input` is what the tilt mode made of the acceleration;
/// with a neutral pose the input is the acceleration's offset from it instead, in every mode.
/// Then the dead zone, then the sensitivity.
Vec2 tuned_tilt(Vec2 mode_input, Vec3 acceleration, const TiltTuning& tuning);

/// No push for a vector shorter than `dead_zone`; longer ones start again from 0 at its edge,
/// so the push grows smoothly. A zero dead zone returns `v` unchanged.
Vec2 without_dead_zone(Vec2 v, float dead_zone);

}  // namespace marbelo
