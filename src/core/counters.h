#pragma once
// Counters of saved progress and level state are 32-bit signed ints (the store holds no
// other): at their limits they stay there instead of wrapping to the opposite sign.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace marbelo {

/// A 64-bit result clamped to the int32 range.
inline int32_t saturated(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

/// A real number rounded down into the int32 range; NaN counts as 0. Converting a value beyond
/// the range straight to int is undefined, and a scene's fields may hold any float.
inline int32_t saturated_floor(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
}

/// A real number rounded up into the int32 range; NaN counts as 0.
inline int32_t saturated_ceil(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::ceil(v), -2147483648.0, 2147483647.0));
}

/// a + b clamped to the int32 range.
inline int32_t saturating_add(int32_t a, int32_t b) { return saturated(static_cast<int64_t>(a) + b); }

/// a - b clamped to the int32 range.
inline int32_t saturating_sub(int32_t a, int32_t b) { return saturated(static_cast<int64_t>(a) - b); }

}  // namespace marbelo
