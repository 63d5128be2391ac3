#pragma once
// The stand-ins for the networks, for whoever runs a script, a check, the demo, a test or a
// benchmark: nothing leaves the machine, and each call is written down. The desktop game
// connects its own networks and never makes these.
#include "engine/services/scripted_ads.h"
#include "engine/services/scripted_social.h"
#include "engine/services/service_connections.h"

namespace marbelo {

struct ScriptedServices {
    ScriptedAdNetwork ads;
    ScriptedSocialNetwork social;

    /// Both scripted networks; the social one answers at the start of each frame.
    ServiceConnections connections() { return connections(ads); }
    /// Another ad network beside the scripted social one.
    ServiceConnections connections(AdDriver& other_ads) {
        return {other_ads, social, [this](float) { social.deliver(); }};
    }
};

}  // namespace marbelo
