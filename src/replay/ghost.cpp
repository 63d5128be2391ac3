#include "replay/ghost.h"

#include <algorithm>

namespace marbelo {

Ghost::Ghost(const RecordedRun& run) {
    for (const RunFrame& f : run.frames) {
        // Frames of a pause take no game time: the ghost keeps the first place of each moment.
        if (!times_.empty() && f.game_time <= times_.back()) continue;
        times_.push_back(f.game_time);
        places_.push_back(f.ball);
    }
}

std::optional<Vec2> Ghost::at(double game_time) const {
    if (times_.empty()) return std::nullopt;
    float t = static_cast<float>(game_time);
    auto after = std::upper_bound(times_.begin(), times_.end(), t);
    if (after == times_.begin()) return places_.front();
    if (after == times_.end()) return places_.back();
    size_t i = static_cast<size_t>(after - times_.begin());
    float span = times_[i] - times_[i - 1];
    float k = (t - times_[i - 1]) / span;
    return Vec2{places_[i - 1].x + (places_[i].x - places_[i - 1].x) * k,
                places_[i - 1].y + (places_[i].y - places_[i - 1].y) * k};
}

}  // namespace marbelo
