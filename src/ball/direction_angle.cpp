#include "ball/direction_angle.h"

#include <algorithm>
#include <cmath>

#include "core/math.h"

// This file is compiled without trapping floating-point math (CMakeLists.txt): only then does
// GCC work out both sides of each choice below and pick one, four directions at a time,
// instead of branching for each direction on where it points.

namespace marbelo {

namespace {

constexpr float quarter_pi = pi / 4.0f, half_pi = pi / 2.0f;
constexpr float tan_eighth_pi = 0.414213562373095f;

/// atan t for |t| <= tan(pi / 8): Cephes' atanf polynomial, within a float's last digit.
inline float small_atan(float t) {
    const float t2 = t * t;
    return (((8.05374449538e-2f * t2 - 1.38776856032e-1f) * t2 + 1.99777106478e-1f) * t2 - 3.33329491539e-1f) * t2 * t + t;
}

/// The angle of (x, y) from its octant: the smaller coordinate over the larger (0..1), brought
/// under tan 22.5 degrees above it (atan r = 45 degrees + atan((r - 1) / (r + 1))), then
/// mirrored out to the direction's own octant. Every step runs for every direction; the
/// choices only pick among the results, so the loop below needs no branch.
inline float angle_degrees(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    const bool far = lo > tan_eighth_pi * hi;
    // At the origin lo / hi would be 0 / 0: there it is 0 / 1, the angle of the axis.
    const float t = (far ? lo - hi : lo) / (far ? lo + hi : hi > 0.0f ? hi : 1.0f);
    const float in_octant = (far ? quarter_pi : 0.0f) + small_atan(t);
    const float in_quadrant = ay > ax ? half_pi - in_octant : in_octant;
    // signbit rather than x < 0 gives atan2's 180 degrees for (+-0, -0), as for (+-0, -1).
    const float in_half = std::signbit(x) ? pi - in_quadrant : in_quadrant;
    return std::copysign(in_half * degrees_per_radian, y);
}

}  // namespace

float direction_degrees(float y, float x) { return angle_degrees(y, x); }

void direction_degrees(const float* __restrict y, const float* __restrict x, const uint32_t* __restrict index,
                       float* __restrict degrees, size_t count) {
    // GCC loads each group's four directions into one register (32-bit indices only): no
    // copy of them side by side, which the processor could not hand on to the group's load.
    for (size_t k = 0; k < count; ++k) degrees[k] = angle_degrees(y[index[k]], x[index[k]]);
}

}  // namespace marbelo
