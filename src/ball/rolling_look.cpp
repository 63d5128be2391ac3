#include "ball/rolling_look.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/math.h"
#include "ball/direction_angle.h"

namespace marbelo {

namespace {

constexpr float mark_radius = 0.46f;  // where marks sit, in the ball's local units (its sprite is 1 across)
constexpr float hidden_below = 0.0f;  // marks facing away from the camera are not drawn
constexpr float fade_depth = 0.25f;   // marks fade in over this depth near the rim

Vec3 normalised(Vec3 v) {
    float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (n == 0.0f) return {0.0f, 0.0f, 1.0f};
    return {v.x / n, v.y / n, v.z / n};
}

/// std::remainder(degrees, 360): the turn the other way round when that is shorter. A turn of a
/// tick is within half a turn, where the remainder is the turn itself (exactly, as the
/// library gives it), so the library is asked only beyond.
float turn_between(float degrees) {
    if (degrees >= -180.0f && degrees <= 180.0f) return degrees;
    return std::remainder(degrees, 360.0f);
}

/// The rotation by `angle` radians about the unit axis (x, y, z), row-major.
std::array<float, 9> axis_angle(Vec3 a, float angle) {
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    return {t * a.x * a.x + c,       t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y,
            t * a.x * a.y + s * a.z, t * a.y * a.y + c,       t * a.y * a.z - s * a.x,
            t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c};
}

/// The matrix `m` applied to the direction `d`.
Vec3 turned(const std::array<float, 9>& m, Vec3 d) {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
            m[6] * d.x + m[7] * d.y + m[8] * d.z};
}

/// turned() of `count` directions given by coordinate: the same sums, a coordinate at a time,
/// which the compiler does four directions at once (the lists never overlap).
void turn_all(const std::array<float, 9>& m, const float* __restrict dx, const float* __restrict dy,
              const float* __restrict dz, float* __restrict wx, float* __restrict wy, float* __restrict wz,
              size_t count) {
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7], m8 = m[8];
    for (size_t i = 0; i < count; ++i) {
        wx[i] = m0 * dx[i] + m1 * dy[i] + m2 * dz[i];
        wy[i] = m3 * dx[i] + m4 * dy[i] + m5 * dz[i];
        wz[i] = m6 * dx[i] + m7 * dy[i] + m8 * dz[i];
    }
}

/// m = a * m. The sums go straight into m: a product built aside and copied over would be
/// stored in pieces and read back whole, which the processor cannot hand on without a wait.
inline void turn_by(const std::array<float, 9> a, std::array<float, 9>& m) {
    const std::array<float, 9> b = m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

}  // namespace

Rolling_Look::Turn::Turn(float degrees) {
    float a = degrees * pi / 180.0f;
    c = std::cos(a);
    s = std::sin(a);
}

ComponentType Rolling_Look::describe() {
    return make_type<Rolling_Look>("Rolling_Look",
                                   {field("marks", &Rolling_Look::marks), field("shine", &Rolling_Look::shine),
                                    field("shadow", &Rolling_Look::shadow)},
                                   {});
}

void Rolling_Look::start() {
    directions_ = {};
    mark_scales_.clear();
    for (const ObjectRef& m : marks) {
        SceneObject* o = m.get();
        directions_.push_back(o ? normalised(o->local_position()) : Vec3{0.0f, 0.0f, 1.0f});
        mark_scales_.push_back(o ? o->local_scale() : Vec3{1.0f, 1.0f, 1.0f});
    }
    seen_.resize(directions_.size());
    const size_t in_groups = (directions_.size() + 3) / 4 * 4;  // room for angle_near_marks
    near_.assign(in_groups, 0);
    near_objects_.assign(directions_.size(), nullptr);
    radial_.assign(in_groups, 0.0f);
    if (SceneObject* s = shine.get()) shine_offset_ = s->local_position();
    if (SceneObject* s = shadow.get()) shadow_offset_ = s->local_position();
    last_rotation_ = object().world_rotation();
    place_parts(last_rotation_);
}

void Rolling_Look::tick(float dt) {
    float rotation = object().world_rotation();
    float spun = turn_between(rotation - last_rotation_);
    last_rotation_ = rotation;
    Vec2 velocity = object().body() ? object().body()->velocity() : Vec2{};
    float radius = 0.5f * std::fabs(object().world_scale().x);
    roll(velocity * dt, spun, radius);
    place_parts(rotation);
}

void Rolling_Look::place_parts(float body_turn) {
    // The parts are children of the ball: turning back by the body's turn keeps them upright.
    // A ball seldom turns about itself (only a wall's rub spins it, and then not for long), so
    // the turn back is worked out again only for a body's turn other than the last one, bit
    // for bit (-0 and 0 turn back differently).
    if (!back_known_ || std::bit_cast<uint32_t>(body_turn) != back_for_) {
        back_ = Turn(-body_turn);
        back_for_ = std::bit_cast<uint32_t>(body_turn);
        back_known_ = true;
    }
    const Turn& back = back_;
    place_marks(body_turn, back);
    place_upright(shine, shine_offset_, body_turn, back);
    place_upright(shadow, shadow_offset_, body_turn, back);
}

void Rolling_Look::roll(Vec2 moved, float spun, float radius) {
    float distance = length(moved);
    if (distance > 0.0f && radius > 0.0f) {
        // Rolling without slipping on the floor below: the top of the ball goes the way it travels.
        Vec3 axis{-moved.y / distance, moved.x / distance, 0.0f};
        turn_by(axis_angle(axis, distance / radius), orientation_);
    }
    if (spun != 0.0f) turn_by(axis_angle({0.0f, 0.0f, 1.0f}, spun * pi / 180.0f), orientation_);
    if (++steps_since_straighten_ >= 60) straighten();
}

Vec3 Rolling_Look::mark_direction(size_t i) const {
    if (i >= directions_.size()) return {};
    return turned(orientation_, directions_[i]);
}

void Rolling_Look::turn_marks(size_t count) {
    turn_all(orientation_, directions_.x.data(), directions_.y.data(), directions_.z.data(), seen_.x.data(),
             seen_.y.data(), seen_.z.data(), count);
}

void Rolling_Look::place_marks(float body_turn, const Turn& back) {
    const size_t count = std::min(marks.size(), directions_.size());
    // The arithmetic first, in runs over the marks that the processor does several at a time,
    // then the objects.
    turn_marks(count);
    const size_t shown = list_near_marks(count);
    angle_near_marks(shown);
    // The lists are read through plain pointers: the compiler could not otherwise tell that
    // writing a mark leaves them alone, and would fetch each list again for every mark.
    const float *wx = seen_.x.data(), *wy = seen_.y.data(), *wz = seen_.z.data(), *radial = radial_.data();
    const uint32_t* near = near_.data();
    SceneObject* const* objects = near_objects_.data();
    const Vec3* scales = mark_scales_.data();
    for (size_t k = 0; k < shown; ++k) {
        const size_t i = near[k];
        SceneObject* o = objects[k];
        const float depth = wz[i];
        // Seen from above, a mark near the rim is squeezed along the radius.
        Vec2 at = back({wx[i] * mark_radius, wy[i] * mark_radius});
        Vec3 s = scales[i];
        o->set_local_transform({at.x, at.y, 0.0f}, radial[k] - body_turn, {s.x * std::max(depth, 0.08f), s.y, s.z});
        if (o->sprite) o->sprite->color.a = std::min(1.0f, depth / fade_depth);
    }
}

size_t Rolling_Look::list_near_marks(size_t count) {
    // Which marks are on the near side changes as the ball rolls, which a choice made for each
    // mark would keep guessing wrong: they are shown or hidden, and the near ones listed,
    // without one.
    const float* wz = seen_.z.data();
    const ObjectRef* refs = marks.data();
    uint32_t* near = near_.data();
    SceneObject** objects = near_objects_.data();
    size_t shown = 0;
    for (size_t i = 0; i < count; ++i) {
        SceneObject* o = refs[i].get();
        if (!o) continue;
        const bool is_near = wz[i] > hidden_below;
        if (o->sprite) o->sprite->enabled = is_near;
        near[shown] = static_cast<uint32_t>(i);
        objects[shown] = o;
        shown += is_near ? 1 : 0;
    }
    return shown;
}

void Rolling_Look::angle_near_marks(size_t shown) {
    // Only the listed marks need their angle, worked out four at a time; the last group is
    // filled up with whatever its room held before (an earlier mark's index: any does, its
    // angle goes unused).
    const size_t in_groups = (shown + 3) / 4 * 4;
    direction_degrees(seen_.y.data(), seen_.x.data(), near_.data(), radial_.data(), in_groups);
}

void Rolling_Look::place_upright(const ObjectRef& part, Vec3 offset, float body_turn, const Turn& back) const {
    SceneObject* s = part.get();
    if (!s) return;
    Vec2 at = back({offset.x, offset.y});
    s->set_local_transform({at.x, at.y, offset.z}, -body_turn, s->local_scale());
}

void Rolling_Look::straighten() {
    // Keeps the orientation a pure rotation despite rounding (Gram-Schmidt on its rows).
    steps_since_straighten_ = 0;
    Matrix& m = orientation_;
    Vec3 a = normalised({m[0], m[1], m[2]});
    Vec3 b{m[3], m[4], m[5]};
    float d = a.x * b.x + a.y * b.y + a.z * b.z;
    b = normalised({b.x - a.x * d, b.y - a.y * d, b.z - a.z * d});
    Vec3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    m = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
}

}  // namespace marbelo
