#include "services/video_ads.h"

#include "core/rewarded_video.h"

namespace marbelo {

ComponentType Video_Ads::describe() {
    return make_type<Video_Ads>("Video_Ads", {}, {operation("ShowRewardedAd", &Video_Ads::ShowRewardedAd)});
}

// A video outlives a scene change: a finished one still pays once the shop is gone.
void Video_Ads::ShowRewardedAd() { show_rewarded_ad_for(*this, &Video_Ads::settle); }

void Video_Ads::HandleShowResult(ShowResult result) { settle(world(), result); }

void Video_Ads::settle(World& world, ShowResult result) { settle_rewarded_video(world, result, reward, ad_finished_line); }

}  // namespace marbelo
