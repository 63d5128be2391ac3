#pragma once
// What every button that pays for a watched video does: the same placement, the same
// three-way ending, only the reward and one log line differ.
#include <cstdint>
#include <string_view>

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

/// How the game answers a video's end: a line in the log for a failed or skipped one; for a
/// finished one `reward` stars on "star_score" (on whatever balance it holds, a negative one too;
/// stopping at the largest balance rather than wrapping), then `finished_line` when not empty.
/// No save: the next save of any kind keeps the reward.
void settle_rewarded_video(World& world, ShowResult result, int32_t reward, std::string_view finished_line);

}  // namespace marbelo
