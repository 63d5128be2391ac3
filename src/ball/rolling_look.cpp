#include "ball/rolling_look.h"

#include <algorithm>
#include <cmath>

namespace marbelo {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float mark_radius = 0.46f;  // where marks sit, in the ball's local units (its sprite is 1 across)
constexpr float hidden_below = 0.0f;  // marks facing away from the camera are not drawn
constexpr float fade_depth = 0.25f;   // marks fade in over this depth near the rim

Vec3 normalised(Vec3 v) {
    float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (n == 0.0f) return {0.0f, 0.0f, 1.0f};
    return {v.x / n, v.y / n, v.z / n};
}

Vec2 turned(Vec2 p, float degrees) {
    float a = degrees * pi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

/// The rotation by `angle` radians about the unit axis (x, y, z), row-major.
std::array<float, 9> axis_angle(Vec3 a, float angle) {
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    return {t * a.x * a.x + c,       t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y,
            t * a.x * a.y + s * a.z, t * a.y * a.y + c,       t * a.y * a.z - s * a.x,
            t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c};
}

std::array<float, 9> product(const std::array<float, 9>& a, const std::array<float, 9>& b) {
    std::array<float, 9> out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
    return out;
}

}  // namespace

ComponentType Rolling_Look::describe() {
    return make_type<Rolling_Look>("Rolling_Look",
                                   {field("marks", &Rolling_Look::marks), field("shine", &Rolling_Look::shine),
                                    field("shadow", &Rolling_Look::shadow)},
                                   {});
}

void Rolling_Look::start() {
    directions_.clear();
    mark_scales_.clear();
    for (const ObjectRef& m : marks) {
        SceneObject* o = m.get();
        directions_.push_back(o ? normalised(o->local_position()) : Vec3{0.0f, 0.0f, 1.0f});
        mark_scales_.push_back(o ? o->local_scale() : Vec3{1.0f, 1.0f, 1.0f});
    }
    if (SceneObject* s = shine.get()) shine_offset_ = s->local_position();
    if (SceneObject* s = shadow.get()) shadow_offset_ = s->local_position();
    last_rotation_ = object().world_rotation();
    place_marks();
    place_upright(shine, shine_offset_);
    place_upright(shadow, shadow_offset_);
}

void Rolling_Look::tick(float dt) {
    float rotation = object().world_rotation();
    float spun = std::remainder(rotation - last_rotation_, 360.0f);
    last_rotation_ = rotation;
    Vec2 velocity = object().body() ? object().body()->velocity() : Vec2{};
    float radius = 0.5f * std::fabs(object().world_scale().x);
    roll(velocity * dt, spun, radius);
    place_marks();
    place_upright(shine, shine_offset_);
    place_upright(shadow, shadow_offset_);
}

void Rolling_Look::roll(Vec2 moved, float spun, float radius) {
    float distance = length(moved);
    if (distance > 0.0f && radius > 0.0f) {
        // Rolling without slipping on the floor below: the top of the ball goes the way it travels.
        Vec3 axis{-moved.y / distance, moved.x / distance, 0.0f};
        orientation_ = product(axis_angle(axis, distance / radius), orientation_);
    }
    if (spun != 0.0f) orientation_ = product(axis_angle({0.0f, 0.0f, 1.0f}, spun * pi / 180.0f), orientation_);
    if (++steps_since_straighten_ >= 60) straighten();
}

Vec3 Rolling_Look::mark_direction(size_t i) const {
    if (i >= directions_.size()) return {};
    const Vec3 d = directions_[i];
    const Matrix& m = orientation_;
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
            m[6] * d.x + m[7] * d.y + m[8] * d.z};
}

void Rolling_Look::place_marks() const {
    float body_turn = object().world_rotation();
    for (size_t i = 0; i < marks.size() && i < directions_.size(); ++i) {
        SceneObject* o = marks[i].get();
        if (!o) continue;
        Vec3 w = mark_direction(i);
        float depth = w.z;
        if (o->sprite) o->sprite->enabled = depth > hidden_below;
        if (depth <= hidden_below) continue;
        // Seen from above, a mark near the rim is squeezed along the radius.
        Vec2 at = turned({w.x * mark_radius, w.y * mark_radius}, -body_turn);
        o->set_local_position({at.x, at.y, 0.0f});
        float radial = std::atan2(w.y, w.x) * 180.0f / pi;
        o->set_rotation(radial - body_turn);
        Vec3 s = mark_scales_[i];
        o->set_local_scale({s.x * std::max(depth, 0.08f), s.y, s.z});
        if (o->sprite) o->sprite->color.a = std::min(1.0f, depth / fade_depth);
    }
}

void Rolling_Look::place_upright(const ObjectRef& part, Vec3 offset) const {
    SceneObject* s = part.get();
    if (!s) return;
    float body_turn = object().world_rotation();
    Vec2 at = turned({offset.x, offset.y}, -body_turn);
    s->set_local_position({at.x, at.y, offset.z});
    s->set_rotation(-body_turn);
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
