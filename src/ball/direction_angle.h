#pragma once
// The angle of a direction in the plane, in degrees, for what the ball's look turns every tick.
#include <cstddef>
#include <cstdint>

namespace marbelo {

/// atan2(y, x) in degrees (-180 to 180), within 3e-5 degrees of the exact angle (a few of a
/// float's last digits), with std::atan2's signs on the axes and at the origin. For lengths
/// below 1e38: the sum of the coordinates must stay a finite float.
float direction_degrees(float y, float x);

/// direction_degrees() of the directions at the first `count` indices of `index`, given by
/// coordinate, into `degrees` (in the order of `index`), several at once. `degrees` must not
/// overlap the others.
void direction_degrees(const float* y, const float* x, const uint32_t* index, float* degrees, size_t count);

}  // namespace marbelo
