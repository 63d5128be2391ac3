// The countdown of the timed gates: hidden until the gate is armed, then the whole seconds left
// before the level manager's first check, coloured by the side of level 11's gate the ball is
// on, and out of the way of every panel.
#include <gtest/gtest.h>

#include "flow/gate_countdown.h"
#include "flow/level_manager.h"
#include "flow/star_win.h"
#include "harness.h"

namespace marbelo {

namespace {

constexpr int level_11 = 13;
constexpr int level_16 = 18;
constexpr float frame = 0.0625f;  // exact in binary

const char* countdown_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera"},
    {"name": "Canvas", "children": [{"name": "Panel_pause"}, {"name": "Panel_gameover"},
        {"name": "Panel_Win_2", "components": [{"class": "Star_Win"}]}]},
    {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
        "food_num": 2, "Panel_pause": "Canvas/Panel_pause", "Panel_gameover": "Canvas/Panel_gameover",
        "Panel_win": "Canvas/Panel_Win_2"}}]},
    {"name": "Gate_timer", "components": [{"class": "Gate_Countdown", "fields": {"seconds": 5, "label": "Gate_timer/Count"}}],
     "children": [{"name": "Count", "text": "", "position": [0, 390]}]}
]})";

struct CountdownTest : ::testing::Test {
    Harness h;
    Level_Manager* manager = nullptr;
    void open(int build_index) {
        h.load(countdown_scene, build_index);
        h.frames(1, frame);
        manager = &h.get<Level_Manager>("Level_Manager");
    }
    SceneObject& count() { return h.obj("Gate_timer/Count"); }
};

TEST_F(CountdownTest, HiddenUntilTheLastStarThenCountsTheWholeSecondsDown) {
    open(level_11);
    EXPECT_FALSE(count().active_self());
    manager->food_count = 1;
    h.frames(8, frame);
    EXPECT_FALSE(count().active_self());
    manager->food_count = 2;  // armed: the gate's first check is 5 seconds away
    h.frames(1, frame);
    EXPECT_TRUE(count().active_self());
    EXPECT_EQ(count().text->text, "5");
    h.frames(16, frame);  // 1 s later
    EXPECT_EQ(count().text->text, "4");
    h.frames(64, frame);  // past the first check, the gate keeps checking: the count stays at 0
    EXPECT_EQ(count().text->text, "0");
}

TEST(Countdown, AnEndlessCountShowsTheLargestWholeNumber) {
    // A designer's 1e30 seconds is a float; its whole seconds are not an int.
    Harness h;
    std::string scene = countdown_scene;
    scene.replace(scene.find("\"seconds\": 5"), 12, "\"seconds\": 1e30");
    h.load(scene, level_16);
    h.frames(1, frame);
    h.get<Level_Manager>("Level_Manager").food_count = 2;
    h.frames(1, frame);
    EXPECT_EQ(h.obj("Gate_timer/Count").text->text, "2147483647");
}

TEST_F(CountdownTest, InLevel11ItIsRedOnTheLosingSideOfTheGateAndGreenOnTheSafeOne) {
    open(level_11);
    manager->food_count = 2;
    manager->In_state = true;
    h.frames(1, frame);
    Color red = count().text->color;
    manager->In_state = false;
    h.frames(1, frame);
    Color green = count().text->color;
    EXPECT_GT(red.r, red.g);
    EXPECT_GT(green.g, green.r);
}

TEST_F(CountdownTest, Level16ArmsOnTheFourWatchedStarsAndTheCountStandsAsideForPanels) {
    open(level_16);
    manager->in_var = 4;
    h.frames(1, frame);
    EXPECT_TRUE(count().active_self());
    for (const char* panel : {"Canvas/Panel_pause", "Canvas/Panel_gameover", "Canvas/Panel_Win_2"}) {
        h.obj(panel).set_active(true);
        h.frames(1, frame);
        EXPECT_FALSE(count().active_self()) << panel;
        h.obj(panel).set_active(false);
        h.frames(1, frame);
        EXPECT_TRUE(count().active_self()) << panel;
    }
}

TEST_F(CountdownTest, ItGoesOnceTheBallIsInTheHoleWithEveryStar) {
    // The win panel opens a second later; the gate can no longer end the level meanwhile.
    open(level_16);
    manager->food_count = 2;
    h.frames(100, frame);
    ASSERT_TRUE(count().active_self());
    h.get<Star_Win>("Canvas/Panel_Win_2").level_finish_state = true;
    h.frames(1, frame);
    EXPECT_FALSE(count().active_self());
}

}  // namespace

}  // namespace marbelo
