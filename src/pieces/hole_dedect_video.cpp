// The finish hole's rewarded video, offered on the game-over panel.
#include "core/rewarded_video.h"
#include "pieces/hole_dedect.h"

namespace marbelo {

void Hole_Dedect::ShowRewardedAd() {
    ComponentRef<Hole_Dedect> self(this);
    World& w = world();
    show_rewarded_ad(w, [self, &w](ShowResult result) {
        if (Hole_Dedect* hole = self.get()) hole->HandleShowResult(result);
        else settle_video(w, result);
    });
}

void Hole_Dedect::HandleShowResult(ShowResult result) { settle_video(world(), result); }

// The hole's finished video writes no log line of its own.
void Hole_Dedect::settle_video(World& world, ShowResult result) { settle_rewarded_video(world, result, video_reward, {}); }

}  // namespace marbelo
