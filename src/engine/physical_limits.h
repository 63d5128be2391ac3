#pragma once
// The one place that says which numbers the game can take: those a float or an int32 holds
// (read from scene files and scripts alike), and what the physics can take. Box2D asserts on a non-finite position and on a body whose mass
// overflows; every value that reaches it passes these ranges first. The scene loader and the
// console refuse a value outside them with a reason; the physics world clamps what component
// code hands it, so no path, however odd, stops the game.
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
PhysicalRange range_of(PhysicalQuantity quantity);
/// Finite and inside the quantity's range (a double, so out-of-float numbers are judged too).
bool within(PhysicalQuantity quantity, double value);
/// The nearest value inside the range; NaN becomes 0 clamped into it.
float clamp_to(PhysicalQuantity quantity, float value);
/// "1e+30 is outside -100000..100000" when `value` is not within, else "".
std::string range_problem(PhysicalQuantity quantity, double value);

/// Why an object's body, as it would be built at its world place and scale, cannot reach the
/// physics ("position: ..."), or "" when it can. Objects without colliders or a body pass.
std::string physics_problem(const SceneObject& object);

}  // namespace marbelo
