#pragma once
// The one place that says which numbers the game can take: those a float or an int32 holds
// (read from scene files and scripts alike), and what the physics can take. Box2D asserts on a non-finite position and on a body whose mass
// overflows; every value that reaches it passes these ranges first. The scene loader and the
// console refuse a value outside them with a reason; the physics world clamps what component
// code hands it, so no path, however odd, stops the game.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/math.h"

namespace marbelo {

class SceneObject;
struct BodyDef;
struct ColliderDef;

/// A number a float can hold: finite and no larger than the largest float (beyond it the
/// conversion is undefined, and such a number is a typo, not a value).
bool fits_float(double value);
/// A number whose whole part an int32 can hold (converting any other is undefined).
bool fits_int32(double value);

enum class PhysicalQuantity {
    Coordinate,    // a world or local position, in world units
    Scale,         // a scale factor (negative mirrors)
    Size,          // a collision shape's width, height or radius
    Offset,        // a point of a collision shape relative to its object
    Rotation,      // degrees
    Density,
    Friction,
    Restitution,
    Damping,
    GravityScale,
    Speed,         // a body's velocity component, units per second
    Force,
};

struct PhysicalRange {
    double low;
    double high;
};

/// The range of a quantity. Levels span tens of units; these leave room for any sane level.
/// In the header: the physics clamps every pose and push with it, and a caller's quantity is
/// known where it calls, so the range folds into two constants there.
constexpr PhysicalRange range_of(PhysicalQuantity quantity) {
    switch (quantity) {
        case PhysicalQuantity::Coordinate: return {-1.0e5, 1.0e5};
        case PhysicalQuantity::Scale: return {-1.0e4, 1.0e4};
        case PhysicalQuantity::Size: return {0.0, 1.0e4};
        case PhysicalQuantity::Offset: return {-1.0e4, 1.0e4};
        case PhysicalQuantity::Rotation: return {-1.0e6, 1.0e6};
        case PhysicalQuantity::Density: return {0.0, 1.0e6};
        case PhysicalQuantity::Friction: return {0.0, 1.0e3};
        case PhysicalQuantity::Restitution: return {0.0, 1.0e3};
        case PhysicalQuantity::Damping: return {0.0, 1.0e4};
        case PhysicalQuantity::GravityScale: return {-1.0e4, 1.0e4};
        case PhysicalQuantity::Speed: return {-1.0e5, 1.0e5};
        case PhysicalQuantity::Force: return {-1.0e9, 1.0e9};
    }
    return {0.0, 0.0};
}
/// Finite and inside the quantity's range (a double, so out-of-float numbers are judged too).
bool within(PhysicalQuantity quantity, double value);
/// The nearest value inside the range; NaN becomes 0 clamped into it.
inline float clamp_to(PhysicalQuantity quantity, float value) {
    const PhysicalRange r = range_of(quantity);
    if (std::isnan(value)) value = 0.0f;
    return static_cast<float>(std::clamp(static_cast<double>(value), r.low, r.high));
}
/// "1e+30 is outside -100000..100000" when `value` is not within, else "".
std::string range_problem(PhysicalQuantity quantity, double value);

/// Why an object's body, as it would be built at its world place and scale, cannot reach the
/// physics ("position: ..."), or "" when it can. Objects without colliders or a body pass.
std::string physics_problem(const SceneObject& object);

}  // namespace marbelo
