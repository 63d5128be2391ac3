#pragma once
// The game's random engine, counting its draws so that a position can be returned to: a recorded
// run seeks back to where the draws stood and replays them.
#include <cstdint>
#include <random>

#include "engine/runtime/frame_watcher.h"

namespace marbelo {

struct CountedRandom {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() {
        ++draws;
        return engine();
    }
    void seed(uint32_t s) { seek({s, 0}); }
    void seek(RandomPosition at) {
        engine.seed(at.seed);
        engine.discard(at.draws);
        seed_value = at.seed;
        draws = at.draws;
    }
    RandomPosition position() const { return {seed_value, draws}; }
    std::mt19937 engine{20261223u};
    uint32_t seed_value = 20261223u;
    uint64_t draws = 0;
};

}  // namespace marbelo
