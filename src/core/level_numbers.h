#pragma once
// Where the levels sit in the build list: the Start, Loading and Main_Menu scenes come first,
// so level N is the scene at build index N + 2 (level 1 is build index 3). Every place that
// turns one into the other goes through these two; a number too large for the other side
// stops at the largest one instead of wrapping round.
#include <cstdint>

#include "core/counters.h"

namespace marbelo {

inline constexpr int32_t scenes_before_levels = 2;  // build index of level 0, which no list holds

/// The level number of the scene at `build_index` (0 or less for a menu).
inline int32_t level_number(int32_t build_index) { return saturating_sub(build_index, scenes_before_levels); }

/// The build index of level `level` (1 and up).
inline int32_t level_build_index(int32_t level) { return saturating_add(level, scenes_before_levels); }

}  // namespace marbelo
