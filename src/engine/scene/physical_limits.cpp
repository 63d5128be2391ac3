/*
 * Decides whether numbers fit a float, an int32 or the range of a physical quantity, and words the
 * reason when they do not. physics_problem applies those ranges to an object's world pose, its
 * body and its colliders, and returns the first problem it meets, or an empty string.
 */
#include "engine/scene/physical_limits.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>

#include "core/body.h"
#include "core/scene_object.h"

namespace marbelo {

bool fits_float(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The limits are open and one step outside int32 because a conversion cuts off the fraction:
// 2147483647.9 becomes 2147483647 and fits, 2147483648.0 does not.
bool fits_int32(double value) { return std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0; }

bool within(PhysicalQuantity quantity, double value) {
    PhysicalRange r = range_of(quantity);
    return std::isfinite(value) && value >= r.low && value <= r.high;
}

std::string range_problem(PhysicalQuantity quantity, double value) {
    if (within(quantity, value)) return {};
    PhysicalRange r = range_of(quantity);
    auto text = [](double d) {
        if (!std::isfinite(d)) return std::string(std::isnan(d) ? "not a number" : "infinite");
        // Values read as floats print the way the designer wrote them, not as their double expansion.
        if (d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        float f = static_cast<float>(d);
        char buffer[32];
        auto end = static_cast<double>(f) == d ? std::to_chars(buffer, buffer + sizeof buffer, f).ptr
                                               : std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
        return std::string(buffer, end);
    };
    return text(value) + " is outside " + text(r.low) + ".." + text(r.high);
}

namespace {

std::string first_problem(std::initializer_list<std::pair<const char*, std::string>> checks) {
    // The checks were all evaluated when the list was built; their order only decides which
    // problem is reported.
    for (auto& [what, problem] : checks)
        if (!problem.empty()) return std::string(what) + ": " + problem;
    return {};
}

/// A shape's extent in the world: its local size times the object's world scale.
std::string collider_problem(const ColliderDef& c, Vec2 scale) {
    // A mirrored object has a negative scale, and without fabs its sizes would fall below the
    // lower limit of 0. A circle takes the larger factor: radius 0.5 at scale (-2, 3) is checked
    // as 1.5.
    double sx = std::fabs(scale.x), sy = std::fabs(scale.y), s = std::max(sx, sy);
    using Q = PhysicalQuantity;
    std::string problem = first_problem({
        {"collider size", range_problem(Q::Size, c.size.x * sx)},
        {"collider size", range_problem(Q::Size, c.size.y * sy)},
        {"collider radius", range_problem(Q::Size, c.radius * s)},
        {"collider offset", range_problem(Q::Offset, c.offset.x * sx)},
        {"collider offset", range_problem(Q::Offset, c.offset.y * sy)},
        {"collider density", range_problem(Q::Density, c.density)},
        {"collider friction", range_problem(Q::Friction, c.friction)},
        {"collider restitution", range_problem(Q::Restitution, c.restitution)},
    });
    // Once a problem is found the remaining points are skipped, so the first one is kept.
    for (Vec2 p : c.points)
        if (problem.empty())
            problem = first_problem({{"collider points", range_problem(Q::Offset, p.x * sx)},
                                     {"collider points", range_problem(Q::Offset, p.y * sy)}});
    return problem;
}

}  // namespace

std::string physics_problem(const SceneObject& object) {
    if (!object.body_def && object.colliders.empty()) return {};
    using Q = PhysicalQuantity;
    // Only x and y are checked; z plays no part here.
    Vec3 p = object.position();
    Vec2 s = object.world_scale();
    std::string problem = first_problem({
        {"world position", range_problem(Q::Coordinate, p.x)},
        {"world position", range_problem(Q::Coordinate, p.y)},
        {"world rotation", range_problem(Q::Rotation, object.world_rotation())},
        {"world scale", range_problem(Q::Scale, s.x)},
        {"world scale", range_problem(Q::Scale, s.y)},
    });
    // The pose has to pass before the colliders are looked at, since their sizes are multiplied by
    // this scale.
    if (!problem.empty()) return problem;
    if (const auto& b = object.body_def) {
        problem = first_problem({
            {"body gravity_scale", range_problem(Q::GravityScale, b->gravity_scale)},
            {"body linear_damping", range_problem(Q::Damping, b->linear_damping)},
            {"body angular_damping", range_problem(Q::Damping, b->angular_damping)},
        });
        if (!problem.empty()) return problem;
    }
    for (const ColliderDef& c : object.colliders)
        if (problem = collider_problem(c, s); !problem.empty()) return problem;
    return {};
}

}  // namespace marbelo
