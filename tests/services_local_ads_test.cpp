// The game's own rewarded videos: readiness after each load, how a video ends (run out, closed,
// not ready, forced), what the settings and the console change, and that a result never comes
// back inside the show that asked for it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/services/local_ads.h"

namespace marbelo {

namespace {

constexpr float frame = 1.0f / 60.0f;

struct Shows {
    LocalAdNetwork ads;
    std::vector<ShowResult> results;

    explicit Shows(AdSettings settings = {}) : ads(settings) {}
    void run(float seconds) {
        for (float t = 0; t < seconds; t += frame) ads.advance(frame);
    }
    bool show() {
        if (!ads.is_ready("rewardedVideo")) return false;
        ads.show("rewardedVideo", {[this](ShowResult r) { results.push_back(r); }});
        return true;
    }
};

TEST(LocalAds, ReadyOnlyAfterALoadAtStartAndAfterEachShow) {
    Shows s;  // 3 s load by default
    EXPECT_FALSE(s.ads.is_ready("rewardedVideo"));
    s.run(2.9f);
    EXPECT_FALSE(s.ads.is_ready("rewardedVideo"));
    s.run(0.2f);
    ASSERT_TRUE(s.show());
    EXPECT_FALSE(s.ads.is_ready("rewardedVideo")) << "ready while playing";
    s.run(5.1f);
    EXPECT_EQ(s.results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(s.ads.is_ready("rewardedVideo")) << "the next video loads after a show";
    s.run(3.1f);
    EXPECT_TRUE(s.ads.is_ready("rewardedVideo"));
}

TEST(LocalAds, AVideoRunsItsLengthWithACountdownAndReportsAtTheNextFrame) {
    Shows s(AdSettings{true, std::nullopt, 5.0f, 0.0f});
    ASSERT_TRUE(s.show());
    ASSERT_TRUE(s.ads.playback());
    EXPECT_EQ(s.ads.playback()->seconds_left(), 5);
    s.run(1.05f);
    EXPECT_EQ(s.ads.playback()->seconds_left(), 4);
    s.run(3.9f);
    ASSERT_TRUE(s.ads.playback()) << "ended before its five seconds";
    EXPECT_EQ(s.ads.playback()->seconds_left(), 1);
    for (int i = 0; i < 10 && s.ads.playback(); ++i) s.ads.advance(frame);
    EXPECT_FALSE(s.ads.playback());
    EXPECT_TRUE(s.results.empty()) << "the result came in the frame the video ended";
    s.ads.advance(frame);
    EXPECT_EQ(s.results, std::vector<ShowResult>{ShowResult::Finished});
    s.run(1.0f);
    EXPECT_EQ(s.results.size(), 1u) << "a video reports once";
}

struct EndingCase {
    const char* name;
    AdSettings settings;
    std::optional<ShowResult> console_next;  // `ad finished|skipped|failed`
    bool close_after_one_second;
    bool plays;                               // the overlay is shown
    ShowResult result;
};

class LocalAdEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(LocalAdEnding, EndsAsTheSettingsTheConsoleOrThePlayerSay) {
    const EndingCase& c = GetParam();
    Shows s(c.settings);
    if (c.console_next) s.ads.set_next_result(*c.console_next);
    ASSERT_TRUE(s.show());
    EXPECT_TRUE(s.results.empty()) << "a result came back inside show()";
    EXPECT_EQ(s.ads.playback().has_value(), c.plays);
    if (c.close_after_one_second) {
        s.run(1.0f);
        s.ads.close();
    }
    s.run(c.plays && !c.close_after_one_second ? 5.1f : 0.1f);
    EXPECT_EQ(s.results, std::vector<ShowResult>{c.result});
    EXPECT_FALSE(s.ads.playback());
}

const AdSettings loaded{true, std::nullopt, 5.0f, 0.0f};

INSTANTIATE_TEST_SUITE_P(
    Endings, LocalAdEnding,
    ::testing::Values(EndingCase{"runs_out", loaded, std::nullopt, false, true, ShowResult::Finished},
                      EndingCase{"closed_early", loaded, std::nullopt, true, true, ShowResult::Skipped},
                      EndingCase{"forced_finished", AdSettings{true, ShowResult::Finished, 5.0f, 0.0f}, std::nullopt,
                                 false, false, ShowResult::Finished},
                      EndingCase{"forced_failed", AdSettings{true, ShowResult::Failed, 5.0f, 0.0f}, std::nullopt,
                                 false, false, ShowResult::Failed},
                      EndingCase{"console_skipped", loaded, ShowResult::Skipped, false, false, ShowResult::Skipped},
                      EndingCase{"console_over_forced", AdSettings{true, ShowResult::Failed, 5.0f, 0.0f},
                                 ShowResult::Finished, false, false, ShowResult::Finished}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LocalAds, TheConsolesResultHoldsForOneShowOnly) {
    Shows s(loaded);
    s.ads.set_next_result(ShowResult::Skipped);
    ASSERT_TRUE(s.show());
    s.run(0.1f);
    ASSERT_TRUE(s.show());
    EXPECT_TRUE(s.ads.playback()) << "the second show should play";
}

TEST(LocalAds, AShowWithoutAReadyVideoFailsAtTheNextFrame) {
    Shows s;  // still loading
    s.ads.show("rewardedVideo", {[&](ShowResult r) { s.results.push_back(r); }});
    EXPECT_FALSE(s.ads.playback());
    EXPECT_TRUE(s.results.empty());
    s.ads.advance(frame);
    EXPECT_EQ(s.results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST(LocalAds, SwitchedOffOrHeldUnreadyNeverReady) {
    Shows off(AdSettings{false, std::nullopt, 5.0f, 0.0f});
    off.run(10.0f);
    EXPECT_FALSE(off.ads.is_ready("rewardedVideo"));
    off.ads.set_ready(true);
    EXPECT_FALSE(off.ads.is_ready("rewardedVideo")) << "the settings switched ads off";

    Shows held(loaded);
    held.ads.set_ready(false);
    held.run(10.0f);
    EXPECT_FALSE(held.ads.is_ready("rewardedVideo"));
    held.ads.set_ready(true);
    EXPECT_TRUE(held.ads.is_ready("rewardedVideo"));
}

}  // namespace

}  // namespace marbelo
