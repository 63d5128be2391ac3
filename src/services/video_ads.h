#pragma once
// The shop's rewarded video: a video watched to its end pays 25 stars.
#include "core/fields.h"

namespace marbelo {

class Video_Ads : public Component {
public:
    static constexpr int32_t reward = 25;

    /// Button operation: shows a rewarded video when one is ready, else does nothing.
    void ShowRewardedAd();
    /// How the video ended, from the ad network.
    void HandleShowResult(ShowResult result);
    static ComponentType describe();

    /// The handler's effect, also for a video that ends after its button's scene is gone.
    static void settle(World& world, ShowResult result);
};

}  // namespace marbelo
