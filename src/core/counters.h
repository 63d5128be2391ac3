#pragma once
// Counters of saved progress and level state are 32-bit signed ints (the store holds no
// other): at their limits they stay there instead of wrapping to the opposite sign.
#include <cstdint>
#include <limits>

namespace marbelo {

/// A 64-bit result clamped to the int32 range.
inline int32_t saturated(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

/// a + b clamped to the int32 range.
inline int32_t saturating_add(int32_t a, int32_t b) { return saturated(static_cast<int64_t>(a) + b); }

/// a - b clamped to the int32 range.
inline int32_t saturating_sub(int32_t a, int32_t b) { return saturated(static_cast<int64_t>(a) - b); }

}  // namespace marbelo
