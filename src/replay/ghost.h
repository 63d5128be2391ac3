#pragma once
// The ghost of the best run: where its ball was at each moment of game time since the level
// opened. It is drawn over the level and takes no part in it: no body, no object, no step.
#include <optional>
#include <vector>

#include "replay/run.h"

namespace marbelo {

class Ghost {
public:
    Ghost() = default;
    explicit Ghost(const RecordedRun& run);
    /// Where the ghost is `game_time` seconds into the level: between the two frames around that
    /// moment, at the start before the first and at rest in the hole after the last.
    std::optional<Vec2> at(double game_time) const;
    bool empty() const { return times_.empty(); }

private:
    std::vector<float> times_;
    std::vector<Vec2> places_;
};

}  // namespace marbelo
