// The rating of a finished level: its stars by time, its score in 32-bit float, the best score
// and its badge, and the progress steps that feed the bonus and the bar.
#include <gtest/gtest.h>

#include <cmath>

#include "core/keys.h"
#include "flow/grade.h"
#include "flow/level_manager.h"
#include "flow/star_win.h"
#include "harness.h"
#include "pieces/food_count.h"
#include "case_names.h"

namespace marbelo {

namespace {

// The parts of a level the rating touches: the camera with Grade, the win panel with its
// labels and badge, the bar and the three progress stars.
const char* rating_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Grade", "fields": {
        "difficult_level": [15, 25, 40], "level_point": "Canvas/Panel_Win_2/Text_point",
        "time_text": "Canvas/Panel_Win_2/Text_time", "New_Record": "Canvas/Panel_Win_2/New_Record",
        "Bar": "Canvas/Bar", "stars": ["Canvas/Star_1", "Canvas/Star_2", "Canvas/Star_3"]}}]},
    {"name": "Canvas", "children": [
        {"name": "Text_main_time", "text": ""},
        {"name": "Bar"},
        {"name": "Star_1"}, {"name": "Star_2"}, {"name": "Star_3"},
        {"name": "Panel_Win_2", "components": [{"class": "Star_Win"}], "children": [
            {"name": "Text_point", "text": "scene text"},
            {"name": "Text_time", "text": ""},
            {"name": "New_Record"}]}]}
]})";

constexpr int level_1 = 3;  // build index of level 1

struct RatingTest : ::testing::Test {
    Harness h;
    Grade* grade = nullptr;
    Star_Win* panel = nullptr;

    void SetUp() override {
        h.load(rating_scene, level_1);
        h.frames(1, 0.0f);
        grade = &h.get<Grade>("Main Camera");
        panel = &h.get<Star_Win>("Canvas/Panel_Win_2");
    }
    // A progress step as a star pickup reports it, taken by the next rating tick.
    void progress_steps(int n) {
        for (int i = 0; i < n; ++i) {
            grade->temp_state = true;
            panel->star_win_state += 1;
            h.frames(1, 0.0f);
        }
    }
    void finish_at(float seconds) {
        grade->level_time = seconds;
        panel->level_finish_state = true;
    }
    bool shown(const char* path) { return h.obj(path).active_self(); }
};

TEST_F(RatingTest, ThreeStepsAtTwelveAndAHalfSecondsScore37500WithThreeStarsFromTheFirstTick) {
    progress_steps(3);
    finish_at(12.5f);
    h.frames(1);
    EXPECT_EQ(grade->desired_point, 37500.0f);
    EXPECT_EQ(h.store.get_int("1"), 3);
    EXPECT_EQ(h.store.get_int("scene"), 1);
    EXPECT_EQ(h.store.get_int("point_for_3"), 37500);
    EXPECT_TRUE(shown("Canvas/Panel_Win_2/New_Record"));
    EXPECT_EQ(h.obj("Canvas/Panel_Win_2/Text_time").text->text, "12sn");
    EXPECT_EQ(grade->level_time, 12.5f) << "the clock stops at the finish";
}

TEST_F(RatingTest, TwoStepsStoreTwoOnTheFirstTickAndTheTimeRatingFromTheSecond) {
    progress_steps(2);
    finish_at(12.5f);
    h.frames(1);
    EXPECT_EQ(h.store.get_int("1"), 2);
    EXPECT_EQ(grade->desired_point, 27500.0f);
    h.frames(1);
    EXPECT_EQ(h.store.get_int("1"), 3);
}

struct LimitCase {
    float seconds;
    int steps;
    int rating;
    bool star_1, star_2, star_3;  // progress stars shown after the rating
};

TEST_F(RatingTest, ATimeOnALimitEarnsThatLimitsRating) {
    // Limits (15, 25, 40); the comparisons are "at most".
    for (LimitCase c : {LimitCase{15.0f, 3, 3, true, true, true}, LimitCase{25.0f, 3, 2, true, true, false},
                        LimitCase{40.0f, 3, 1, true, false, false}, LimitCase{50.0f, 3, 3, true, true, true},
                        LimitCase{50.0f, 1, 1, true, false, false}}) {
        SetUp();
        progress_steps(c.steps);
        finish_at(c.seconds);
        h.frames(2);
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.steps << " steps");
        EXPECT_EQ(panel->star_win_state, c.rating);
        EXPECT_EQ(h.store.get_int("1"), c.rating);
        EXPECT_EQ(shown("Canvas/Star_1"), c.star_1);
        EXPECT_EQ(shown("Canvas/Star_2"), c.star_2);
        EXPECT_EQ(shown("Canvas/Star_3"), c.star_3);
    }
}

TEST_F(RatingTest, ANegativeScoreSetsNoBestNoBadgeAndLeavesTheLabel) {
    progress_steps(1);
    finish_at(60.0f);
    h.frames(30);
    EXPECT_EQ(grade->desired_point, -30000.0f);
    EXPECT_EQ(h.store.get_int("point_for_3"), 0);
    EXPECT_FALSE(shown("Canvas/Panel_Win_2/New_Record"));
    EXPECT_EQ(h.obj("Canvas/Panel_Win_2/Text_point").text->text, "scene text");
}

TEST_F(RatingTest, TheBestScoreIsKeptAgainstALowerOneAndRewrittenWhenEqual) {
    for (int stored : {40000, 37500}) {
        SetUp();
        h.store.set_int("point_for_3", stored);
        progress_steps(3);
        finish_at(12.5f);
        h.frames(1);
        EXPECT_EQ(h.store.get_int("point_for_3"), stored);
        EXPECT_EQ(shown("Canvas/Panel_Win_2/New_Record"), stored == 37500);
    }
}

TEST_F(RatingTest, FourProgressStepsFillPastTheBarAndShowNoFourthStar) {
    progress_steps(3);
    EXPECT_TRUE(shown("Canvas/Star_3"));
    h.obj("Canvas/Star_1").set_active(false);
    progress_steps(1);
    EXPECT_EQ(grade->current_point, 40000.0f);
    float four = 0.0f;
    for (int i = 0; i < 4; ++i) four += Grade::step_fill;
    EXPECT_EQ(grade->value, four);
    EXPECT_FALSE(shown("Canvas/Star_1")) << "a count of 4 shows no progress star";
}

TEST_F(RatingTest, ThreeStepsFillTheBarToExactlyOne) {
    progress_steps(3);
    EXPECT_EQ(grade->value, 1.0f);
    h.frames(600);  // the shown fill grows by e per second, then shows the target exactly
    EXPECT_EQ(h.obj("Canvas/Bar").local_scale().y, 1.0f);
}

TEST_F(RatingTest, TheTimerLabelFollowsTheLanguage) {
    struct Case {
        const char* language;
        const char* label;
    };
    for (Case c : {Case{"en", "12 sec"}, Case{"tr", "12 sn"}, Case{"de", "unchanged"}}) {
        SetUp();
        h.obj("Canvas/Text_main_time").text->text = "unchanged";
        h.store.set_string("language", c.language);
        grade->level_time = 12.7f;
        h.frames(1, 0.0f);
        EXPECT_EQ(h.obj("Canvas/Text_main_time").text->text, c.label) << c.language;
    }
}

// Two stars collected by the same physics step: both steps count into the star count, the
// rating's single flag gives one bonus and one bar step.
TEST(RatingWithPickups, TwoStepsBeforeOneTickCountTwiceInTheStarsAndOnceInTheBonus) {
    Harness h;
    h.load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Grade"}]},
        {"name": "Canvas", "children": [{"name": "Panel_Win_2", "active": false, "components": [{"class": "Star_Win"}]}]},
        {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
            "food_num": 3, "Panel_win": "Canvas/Panel_Win_2"}}]},
        {"name": "Food_1", "position": [0, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Food_Count", "fields": {"target": [-7, 4], "speed": 1}}]},
        {"name": "Food_2", "position": [0.2, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Food_Count", "fields": {"target": [-7, 4], "speed": 1}}]},
        {"prefab": "prefabs/ball.json", "position": [5, 0]}
    ]})", level_1);
    h.frames(1);
    h.obj("ball").set_position({0.1f, 0.0f, 0.0f});
    h.frames(1);
    auto& grade = h.get<Grade>("Main Camera");
    EXPECT_EQ(h.get<Level_Manager>("Level_Manager").food_count, 2);
    EXPECT_EQ(h.get<Star_Win>("Canvas/Panel_Win_2").star_win_state, 2);
    EXPECT_EQ(grade.current_point, 10000.0f);
    EXPECT_EQ(grade.value, Grade::step_fill);
    EXPECT_FALSE(grade.temp_state);
}

// The win panel's reveal: one star per earned star, half a second apart, each with its sound
// (when sounds are on) and its animation; it keeps playing while the panel shows, and a star
// already shown is not sounded again.
struct RevealCase {
    int32_t stars;
    bool sounds_on;
    std::vector<std::string> at_0_25, at_0_75, at_1_25;  // sounds heard by these game times
};

struct StarReveal : ::testing::TestWithParam<RevealCase> {};

TEST_P(StarReveal, StarsShowHalfASecondApartWithTheirSounds) {
    const RevealCase& c = GetParam();
    Harness h;
    h.store.set_int(keys::audio_state, c.sounds_on ? 1 : 0);
    h.load(R"({"objects": [{"name": "Panel", "components": [{"class": "Star_Win", "fields": {
        "star_anim_1": "Panel/Star_1", "star_anim_2": "Panel/Star_2", "star_anim_3": "Panel/Star_3",
        "audioSource": ["Panel/Sound_1", "Panel/Sound_2", "Panel/Sound_3"]}}], "children": [
        {"name": "Star_1", "animator": {"states": {"star_win_1": {"duration": 1}}}},
        {"name": "Star_2", "animator": {"states": {"star_win_2": {"duration": 1}}}},
        {"name": "Star_3", "animator": {"states": {"star_win_3": {"duration": 1}}}},
        {"name": "Sound_1", "audio": {"sound": "star_1", "play_on_show": true}},
        {"name": "Sound_2", "audio": {"sound": "star_2", "play_on_show": true}},
        {"name": "Sound_3", "audio": {"sound": "star_3", "play_on_show": true}}]}]})");
    h.frames(1, 0.0f);  // start steps: the sound objects are hidden
    h.audio.played.clear();
    h.get<Star_Win>("Panel").star_win_state = c.stars;
    const float dt = 0.0625f;  // the reveal starts at the first tick (t = 0.0625) and waits 0.1 s
    h.frames(1, dt);
    EXPECT_TRUE(h.audio.played.empty());
    h.frames(3, dt);
    EXPECT_EQ(h.audio.played, c.at_0_25) << "by 0.25 s";
    h.frames(8, dt);
    EXPECT_EQ(h.audio.played, c.at_0_75) << "by 0.75 s";
    h.frames(8, dt);
    EXPECT_EQ(h.audio.played, c.at_1_25) << "by 1.25 s";
    h.frames(40, dt);
    EXPECT_EQ(h.audio.played, c.at_1_25) << "the repeats sound nothing new";
    const char* states[] = {"star_win_1", "star_win_2", "star_win_3"};
    for (int i = 0; i < 3; ++i) {
        const std::string& state = h.obj("Panel/Star_" + std::to_string(i + 1)).animator->state;
        bool earned = c.stars <= 3 && i < c.stars;
        EXPECT_EQ(state, earned ? states[i] : "") << "star " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StarReveal, ::testing::Values(
    RevealCase{0, true, {}, {}, {}},
    RevealCase{1, true, {"star_1"}, {"star_1"}, {"star_1"}},
    RevealCase{2, true, {"star_1"}, {"star_1", "star_2"}, {"star_1", "star_2"}},
    RevealCase{3, true, {"star_1"}, {"star_1", "star_2"}, {"star_1", "star_2", "star_3"}},
    RevealCase{3, false, {}, {}, {}},
    RevealCase{4, true, {}, {}, {}}),  // more than three: nothing to reveal
    [](const auto& param_info) {
        return name_part(param_info.param.stars) + "_stars" + (param_info.param.sounds_on ? "" : "_sound_off");
    });

}  // namespace

}  // namespace marbelo
