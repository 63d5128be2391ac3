#pragma once
// What every button that pays for a watched video does: the same placement, the same
// three-way ending, only the reward and one log line differ.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/scene_object.h"
#include "core/world.h"

namespace marbelo {

/// The one placement of the game's rewarded videos.
inline constexpr std::string_view rewarded_placement = "rewardedVideo";

inline constexpr std::string_view ad_failed_line = "The ad failed to be shown.";
inline constexpr std::string_view ad_skipped_line = "The ad was skipped before reaching the end.";
inline constexpr std::string_view ad_finished_line = "The ad was successfully shown.";

/// Shows a rewarded video when one is ready; `on_result` receives how it ended. Nothing
/// happens, and nothing is reported, when none is ready.
void show_rewarded_ad(World& world, std::function<void(ShowResult)> on_result);

/// Shows a rewarded video on behalf of a button's component: its `HandleShowResult` hears how
/// the video ended while the component lives; a video outlives a scene change, so once the
/// component is gone `orphaned` settles it instead (a finished video still pays).
template <class C>
void show_rewarded_ad_for(C& component, void (*orphaned)(World&, ShowResult)) {
    ComponentRef<C> self(&component);
    World& w = component.world();
    show_rewarded_ad(w, [self, &w, orphaned](ShowResult result) {
        if (C* c = self.get()) c->HandleShowResult(result);
        else orphaned(w, result);
    });
}

/// How the game answers a video's end: a line in the log for a failed or skipped one; for a
/// finished one `reward` stars on "star_score" (on whatever balance it holds, a negative one too;
/// stopping at the largest balance rather than wrapping), then `finished_line` when not empty.
/// No save: the next save of any kind keeps the reward.
void settle_rewarded_video(World& world, ShowResult result, int32_t reward, std::string_view finished_line);

}  // namespace marbelo
