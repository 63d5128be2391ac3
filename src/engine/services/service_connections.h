#pragma once
// The networks a Game is connected to: the ad network (with the knobs the front end and the
// console turn) and the social network, and where their answers reach the main thread.
#include <functional>

#include "core/social_network.h"
#include "engine/services/ad_driver.h"

namespace marbelo {

struct ServiceConnections {
    AdDriver& ads;
    SocialNetwork& social;
    /// Runs at the start of every frame, before the scene's steps: where a network hands the
    /// answers it has to the main thread. `real_dt` is the frame's unscaled time. Empty: none.
    std::function<void(float real_dt)> poll = {};
};

}  // namespace marbelo
