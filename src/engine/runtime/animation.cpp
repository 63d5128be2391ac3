#include "engine/runtime/animation.h"

#include <cmath>
#include <string_view>

#include "core/scene_object.h"

namespace marbelo {

namespace {

/// The object a track animates: `path` ("Glow" or "Stars/Star_1") below `object`, or `object`
/// itself for an empty path.
SceneObject* track_target(SceneObject& object, std::string_view path) {
    if (path.empty()) return &object;
    SceneObject* at = &object;
    size_t start = 0;
    while (at) {
        size_t slash = path.find('/', start);
        at = at->find_child(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return at;
}

void apply_track(SceneObject& target, AnimatedProperty property, float v) {
    Vec3 p = target.local_position();
    Vec3 s = target.local_scale();
    switch (property) {
        case AnimatedProperty::PositionX: target.set_local_position({v, p.y, p.z}); break;
        case AnimatedProperty::PositionY: target.set_local_position({p.x, v, p.z}); break;
        case AnimatedProperty::ScaleX: target.set_local_scale({v, s.y, s.z}); break;
        case AnimatedProperty::ScaleY: target.set_local_scale({s.x, v, s.z}); break;
        case AnimatedProperty::Rotation: target.set_rotation(v); break;
        case AnimatedProperty::ColorA:
            if (target.sprite) target.sprite->color.a = v;
            if (target.text) target.text->color.a = v;
            break;
        case AnimatedProperty::Active: target.set_active(v >= 0.5f); break;
    }
}

/// The value of a track's keys at time `t`: linear between keys, held before the first key and
/// from the last one on. 0 without keys.
float sample(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;  // ends exactly on the last key
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            float u = (t - a.time) / (b.time - a.time);
            return a.value + (b.value - a.value) * u;
        }
    return keys.back().value;
}

/// std::fmod(t, period), exact as it is, without its bit-by-bit loop: for t >= period > 0 the
/// remainder and every step to it are multiples of the period's last digit, so the double sums
/// below are exact while the count of periods is not too large.
float wrap(float t, float period) {
    if (t >= 0.0f && t < period) return t;
    const double turns = std::floor(static_cast<double>(t) / period);
    if (!(t >= 0.0f) || !(turns < 268435456.0)) return std::fmod(t, period);  // negative, huge or NaN
    double r = static_cast<double>(t) - turns * period;
    if (r < 0.0) r += period;
    else if (r >= period) r -= period;
    return static_cast<float>(r);
}

/// wrap() of a clip's time, first tried with the loops it had the last frame: most frames stay
/// in the same loop, and t - loops * period is exact (as above), so when it lands within one
/// period it is the remainder itself, without the division and floor. `loops` follows the time.
float wrap_from(float t, float period, double& loops) {
    if (t >= 0.0f && loops > 0.0 && loops < 268435456.0) {
        const double r = static_cast<double>(t) - loops * period;
        if (r >= 0.0 && r < period) return static_cast<float>(r);
    }
    const float r = wrap(t, period);
    loops = t >= 0.0f && t >= period ? std::round((static_cast<double>(t) - r) / period) : 0.0;
    return r;
}

}  // namespace

void animate(SceneObject& object, float dt, bool hold_loops) {
    if (!object.animator || !object.animator->enabled || object.animator->state.empty()) return;
    Animator& a = *object.animator;
    const AnimationClip* clip = a.playing_clip();
    if (!clip) return;
    const bool calm = clip->loop && hold_loops;
    if (!calm) a.time += dt;
    float t = calm ? 0.0f : a.time;
    if (clip->loop && clip->duration > 0.0f) t = wrap_from(t, clip->duration, a.loops);
    float v = 0.0f;
    for (const AnimationTrack& track : clip->tracks) {
        if (!track.keys_as_before) v = sample(track.keys, t);
        if (SceneObject* target = track_target(object, track.child)) apply_track(*target, track.property, v);
    }
}

}  // namespace marbelo
