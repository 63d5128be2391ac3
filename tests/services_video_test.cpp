// Rewarded videos: the shop's button pays 25 stars, the game-over panel's (the finish hole's) 5;
// skipped and failed videos pay nothing, an unready network shows nothing, and nobody saves.
#include <gtest/gtest.h>

#include <climits>

#include "core/keys.h"
#include "harness.h"
#include "pieces/hole_dedect.h"
#include "services/video_ads.h"

namespace marbelo {

namespace {

const char* video_scene = R"({"objects": [
    {"name": "Shop", "components": [{"class": "Video_Ads"}]},
    {"name": "Hole", "components": [{"class": "Hole_Dedect"}]},
    {"name": "Watch", "sprite": {"shape": "box", "size": [100, 50], "ui": true},
     "button": {"on_click": [{"target": "Shop", "class": "Video_Ads", "operation": "ShowRewardedAd"}]}},
    {"name": "Watch_hole", "sprite": {"shape": "box", "size": [100, 50], "ui": true},
     "button": {"on_click": [{"target": "Hole", "class": "Hole_Dedect", "operation": "ShowRewardedAd"}]}}
]})";

struct VideoCase {
    const char* name;
    const char* button;
    ShowResult result;
    int32_t balance_before;
    int32_t balance_after;
    std::vector<std::string> log;
};

struct RewardedVideo : ::testing::Test {
    Harness h;
    ScriptedAdNetwork& ads() { return h.scripted.ads; }
    void SetUp() override {
        h.load(video_scene);
        h.frames(1);
    }
};

class VideoEnding : public RewardedVideo, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoEnding, PaysOnlyAFinishedVideoAndNeverSaves) {
    const VideoCase& c = GetParam();
    h.store.set_int(keys::star_score, c.balance_before);
    ads().next_result = c.result;
    int saves = h.store.saves;
    size_t log_lines = h.app.log_lines.size();

    ASSERT_TRUE(h.game->press(h.obj(c.button)));
    EXPECT_EQ(ads().shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(h.store.get_int(keys::star_score), c.balance_before) << "paid before the video ended";
    h.frames(1);

    EXPECT_EQ(h.store.get_int(keys::star_score), c.balance_after);
    EXPECT_EQ(std::vector<std::string>(h.app.log_lines.begin() + static_cast<long>(log_lines), h.app.log_lines.end()), c.log);
    EXPECT_EQ(h.store.saves, saves);
    h.frames(3);
    EXPECT_EQ(h.store.get_int(keys::star_score), c.balance_after) << "a video pays once";
}

const std::vector<std::string> failed_log{"The ad failed to be shown."};
const std::vector<std::string> skipped_log{"The ad was skipped before reaching the end."};

INSTANTIATE_TEST_SUITE_P(
    Results, VideoEnding,
    ::testing::Values(
        VideoCase{"shop_finished", "Watch", ShowResult::Finished, 0, 25, {"The ad was successfully shown."}},
        VideoCase{"shop_skipped", "Watch", ShowResult::Skipped, 7, 7, skipped_log},
        VideoCase{"shop_failed", "Watch", ShowResult::Failed, 7, 7, failed_log},
        VideoCase{"shop_negative_balance", "Watch", ShowResult::Finished, -30, -5, {"The ad was successfully shown."}},
        VideoCase{"shop_at_the_top", "Watch", ShowResult::Finished, INT32_MAX - 3, INT32_MAX, {"The ad was successfully shown."}},
        VideoCase{"hole_finished", "Watch_hole", ShowResult::Finished, 0, 5, {}},
        VideoCase{"hole_skipped", "Watch_hole", ShowResult::Skipped, 3, 3, skipped_log},
        VideoCase{"hole_failed", "Watch_hole", ShowResult::Failed, 3, 3, failed_log},
        VideoCase{"hole_negative_balance", "Watch_hole", ShowResult::Finished, -3, 2, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(RewardedVideo, NothingIsShownWhileTheNetworkIsNotReady) {
    ads().ready = false;
    h.store.set_int(keys::star_score, 4);
    h.game->press(h.obj("Watch"));
    h.game->press(h.obj("Watch_hole"));
    h.frames(2);
    EXPECT_TRUE(ads().shown.empty());
    EXPECT_EQ(h.store.get_int(keys::star_score), 4);
    EXPECT_TRUE(h.app.log_lines.empty());
}

TEST_F(RewardedVideo, EachPressIsItsOwnVideoPaidByItsOwnButton) {
    h.game->press(h.obj("Watch"));
    h.game->press(h.obj("Watch_hole"));
    h.frames(1);
    EXPECT_EQ(ads().shown.size(), 2u);
    EXPECT_EQ(h.store.get_int(keys::star_score), 30);
}

TEST_F(RewardedVideo, AVideoThatEndsAfterItsSceneIsGoneStillPays) {
    h.game->press(h.obj("Watch"));
    // The scene is left while the video plays: its end still reaches the store.
    h.load(R"({"objects": [{"name": "Elsewhere"}]})");
    h.frames(1);
    EXPECT_EQ(h.store.get_int(keys::star_score), 25);
}

}  // namespace

}  // namespace marbelo
