#include "core/tilt_tuning.h"

#include <cmath>

#include "core/keys.h"

namespace marbelo {

namespace {

bool finite_within(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

}  // namespace

TiltTuning TiltTuning::read(const PreferenceStore& store) {
    TiltTuning t;
    float nx = store.get_float(keys::tilt_neutral_x), ny = store.get_float(keys::tilt_neutral_y);
    // A pose beyond 2 g was never a phone held still: a damaged value is ignored.
    t.calibrated = store.get_int(keys::tilt_calibrated) == 1 && finite_within(nx, -2.0f, 2.0f) &&
                   finite_within(ny, -2.0f, 2.0f);
    if (t.calibrated) t.neutral = {nx, ny};
    float s = store.get_float(keys::tilt_sensitivity);
    if (finite_within(s, min_sensitivity, max_sensitivity)) t.sensitivity = s;
    float d = store.get_float(keys::tilt_dead_zone);
    if (finite_within(d, 0.0f, max_dead_zone)) t.dead_zone = d;
    return t;
}

void store_neutral_pose(PreferenceStore& store, Vec3 acceleration) {
    store.set_int(keys::tilt_calibrated, 1);
    store.set_float(keys::tilt_neutral_x, acceleration.x);
    store.set_float(keys::tilt_neutral_y, acceleration.y);
    store.save();
}

void clear_neutral_pose(PreferenceStore& store) {
    store.set_int(keys::tilt_calibrated, 0);
    store.save();
}

Vec2 without_dead_zone(Vec2 v, float dead_zone) {
    if (dead_zone <= 0.0f) return v;
    float n = std::sqrt(v.x * v.x + v.y * v.y);
    if (n <= dead_zone) return {0.0f, 0.0f};
    float kept = (n - dead_zone) / n;
    return {v.x * kept, v.y * kept};
}

Vec2 tuned_tilt(Vec2 mode_input, Vec3 acceleration, const TiltTuning& tuning) {
    if (tuning.neutral_default()) return mode_input;
    Vec2 v = tuning.calibrated ? Vec2{acceleration.x - tuning.neutral.x, acceleration.y - tuning.neutral.y} : mode_input;
    v = without_dead_zone(v, tuning.dead_zone);
    return {v.x * tuning.sensitivity, v.y * tuning.sensitivity};
}

}  // namespace marbelo
