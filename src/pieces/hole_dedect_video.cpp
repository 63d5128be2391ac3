// The finish hole's rewarded video, offered on the game-over panel.
#include "core/rewarded_video.h"
#include "pieces/hole_dedect.h"

namespace marbelo {

void Hole_Dedect::ShowRewardedAd() { show_rewarded_ad_for(*this, &Hole_Dedect::settle_video); }

void Hole_Dedect::HandleShowResult(ShowResult result) { settle_video(world(), result); }

// The hole's finished video writes no log line of its own.
void Hole_Dedect::settle_video(World& world, ShowResult result) { settle_rewarded_video(world, result, video_reward, {}); }

}  // namespace marbelo
