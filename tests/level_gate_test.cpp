// The level manager: the time-scale rule of its panels, and the timed gates of levels 11 and 16,
// whose checks repeat on every tick once due and whose memory stays bounded while paused.
#include <gtest/gtest.h>

#include "economy/powers_management.h"
#include "flow/level_manager.h"
#include "flow/star_win.h"
#include "harness.h"

namespace marbelo {

namespace {

constexpr int level_11 = 13;
constexpr int level_16 = 18;
constexpr float frame = 0.0625f;  // exact in binary, so game times compare exactly

const char* gate_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Powers_Management"}]},
    {"name": "Canvas", "children": [
        {"name": "Panel_pause"}, {"name": "Panel_gameover"}, {"name": "Panel_Win_2", "components": [{"class": "Star_Win"}]},
        {"name": "Panel_Hint", "active": false}]},
    {"name": "Watched_1"}, {"name": "Watched_2"}, {"name": "Watched_3"}, {"name": "Watched_4"},
    {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
        "food_num": 3, "Panel_pause": "Canvas/Panel_pause", "Panel_gameover": "Canvas/Panel_gameover",
        "Panel_win": "Canvas/Panel_Win_2", "foods": ["Watched_1", "Watched_2", "Watched_3", "Watched_4"]}}]}
]})";

struct GateTest : ::testing::Test {
    Harness h;
    Level_Manager* manager = nullptr;

    void open(int build_index) {
        h.load(gate_scene, build_index);
        h.frames(1, frame);
        manager = &h.get<Level_Manager>("Level_Manager");
    }
    bool game_over() { return h.obj("Canvas/Panel_gameover").active_self(); }
    void show(const char* path, bool shown) { h.obj(path).set_active(shown); }
};

TEST_F(GateTest, ThePanelsAreHiddenAtStartAndThePauseGameOverAndHintPanelsStopTime) {
    open(3);
    EXPECT_FALSE(h.obj("Canvas/Panel_pause").active_self());
    EXPECT_FALSE(game_over());
    EXPECT_FALSE(h.obj("Canvas/Panel_Win_2").active_self());
    h.get<Powers_Management>("Main Camera").Panel_Hint = &h.obj("Canvas/Panel_Hint");

    struct Case {
        const char* panel;
        float time_scale;
    };
    for (Case c : {Case{"Canvas/Panel_pause", 0.0f}, Case{"Canvas/Panel_gameover", 0.0f},
                   Case{"Canvas/Panel_Hint", 0.0f}, Case{"Canvas/Panel_Win_2", 1.0f}}) {
        show(c.panel, true);
        h.game->set_time_scale(0.5f);  // another piece's slow motion lasts until the manager's tick
        h.frames(1, frame);
        EXPECT_EQ(h.game->time_scale(), c.time_scale) << c.panel;
        show(c.panel, false);
        h.frames(1, frame);
        EXPECT_EQ(h.game->time_scale(), 1.0f) << c.panel;
    }
}

TEST_F(GateTest, NoGateRunsOutsideLevelsElevenAndSixteen) {
    open(12);
    manager->food_count = 3;
    h.frames(200, frame);
    EXPECT_EQ(manager->routine_count(), 0u);
    EXPECT_FALSE(game_over());
}

TEST_F(GateTest, LevelElevenChecksOnEveryTickFromFiveSecondsAfterTheLastStar) {
    open(level_11);
    manager->food_count = 3;
    h.frames(1, frame);  // the gate starts: first check due 5 s later
    manager->In_state = true;
    h.frames(79, frame);
    EXPECT_FALSE(game_over()) << "4.9375 s: no check yet";
    h.frames(1, frame);
    EXPECT_TRUE(game_over()) << "5 s: the first check";

    // Revived (the panel hidden, time flowing): the next tick's check shows it again.
    show("Canvas/Panel_gameover", false);
    h.frames(1, frame);
    EXPECT_TRUE(game_over());
    show("Canvas/Panel_gameover", false);
    manager->In_state = false;
    h.frames(50, frame);
    EXPECT_FALSE(game_over());
    manager->In_state = true;
    h.frames(1, frame);
    EXPECT_TRUE(game_over()) << "a check on every tick, not only the first";
}

TEST_F(GateTest, LevelSixteenCountsEachWatchedStarOnceWhenGoneAndEmptyEntriesAtOnce) {
    h.load(R"({"objects": [
        {"name": "Watched_1"}, {"name": "Watched_2"},
        {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
            "food_num": 9, "foods": ["Watched_1", "Watched_2", null, "Watched_1"]}}]}
    ]})", level_16);
    h.frames(1, frame);
    auto& m = h.get<Level_Manager>("Level_Manager");
    EXPECT_EQ(m.in_var, 1) << "the empty entry counts on the first tick";
    h.game->destroy(h.obj("Watched_1"));
    h.frames(2, frame);
    EXPECT_EQ(m.in_var, 3) << "entries 0 and 3 named the same star, each counts once";
    h.game->destroy(h.obj("Watched_2"));
    h.frames(20, frame);
    EXPECT_EQ(m.in_var, 4);
    EXPECT_EQ(m.routine_count(), 1u) << "four gone: the gate runs";
}

TEST_F(GateTest, LevelSixteenEndsTheLevelEightSecondsOnUnlessTheWinPanelIsShown) {
    for (bool won : {false, true}) {
        open(level_16);
        manager->food_count = 3;
        h.frames(128, frame);  // the gate started on the first of these
        if (won) show("Canvas/Panel_Win_2", true);
        EXPECT_FALSE(game_over());
        h.frames(1, frame);
        EXPECT_EQ(game_over(), !won) << (won ? "won in time" : "too late");
    }
}

// The ball in the hole with every star has won: the win panel follows a second later, and no
// gate check in between or after may turn that into a game over. A ball that is late stays lost.
TEST_F(GateTest, AFinishBeforeTheGateFiresStandsAndAFinishAfterItDoesNot) {
    struct Case {
        const char* what;
        int build_index;
        int finish_frame;  // frames after the gate started (16 a second)
        bool game_over;
    };
    for (Case c : {Case{"level 16, in the hole at 7.5 s, win panel due at 8.5 s", level_16, 120, false},
                   Case{"level 16, in the hole at 7.9375 s", level_16, 127, false},
                   Case{"level 16, in the hole at 8.5 s: too late", level_16, 136, true},
                   Case{"level 11, in the hole on the red side at 4 s", level_11, 64, false},
                   Case{"level 11, on the red side at 5 s, in the hole later", level_11, 96, true}}) {
        open(c.build_index);
        manager->In_state = true;
        manager->food_count = 3;
        auto& tally = h.get<Star_Win>("Canvas/Panel_Win_2");
        for (int f = 0; f < 200; ++f) {
            if (f == c.finish_frame) {
                tally.level_finish_state = true;
                if (game_over()) show("Canvas/Panel_gameover", false);  // a heart's revive
            }
            h.frames(1, frame);
        }
        EXPECT_EQ(game_over(), c.game_over) << c.what;
    }
}

// A level left standing on its game-over panel: time is stopped, the gate condition keeps
// holding, and every paused tick asks for a check at the same game time.
TEST_F(GateTest, APausedGateKeepsOneRoutineAndOnePendingCheckOverManyFrames) {
    open(level_11);
    manager->food_count = 3;
    manager->In_state = true;
    show("Canvas/Panel_pause", true);
    h.frames(1, frame);
    ASSERT_EQ(h.game->time_scale(), 0.0f);
    size_t most_routines = 0, most_checks = 0;
    for (int i = 0; i < 100000; ++i) {
        h.game->frame(frame);
        most_routines = std::max(most_routines, manager->routine_count());
        most_checks = std::max(most_checks, manager->pending_gate_checks());
    }
    EXPECT_EQ(most_routines, 1u);
    EXPECT_LE(most_checks, 2u);
    EXPECT_FALSE(game_over()) << "no game time has passed";

    // Time flows again: the checks still come, 5 s of game time after the condition first held.
    show("Canvas/Panel_pause", false);
    h.frames(80, frame);  // the first of these still runs at the paused time scale
    EXPECT_FALSE(game_over());
    h.frames(1, frame);
    EXPECT_TRUE(game_over());
    // While time flows the queue holds at most one check per frame of the delay.
    EXPECT_LE(manager->pending_gate_checks(), 81u);
}

TEST_F(GateTest, TheGateStopsWithItsObject) {
    open(level_11);
    manager->food_count = 3;
    manager->In_state = true;
    h.frames(10, frame);
    h.obj("Level_Manager").set_active(false);
    EXPECT_EQ(manager->routine_count(), 0u);
    EXPECT_EQ(manager->pending_gate_checks(), 0u);
    h.frames(200, frame);
    EXPECT_FALSE(game_over());
}

}  // namespace

}  // namespace marbelo
