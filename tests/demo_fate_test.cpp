// The human-paced demo's verdicts: a run counts only when the ball decided it. A loose body that
// rolls into a storm box or onto the spring pad, or into the hole, is caught; the ball's own
// touch is not. And a level passes at the human pace only when most runs win with a star.
#include <gtest/gtest.h>

#include <string>

#include "app/demo_human.h"
#include "game/fate_watch.h"
#include "flow/star_win.h"
#include "harness.h"

namespace marbelo {

namespace {

// The first test plays short runs in this scene: it sends the ball or the bomb toward one piece,
// lets a FateWatch look at the game after each frame, and asks for its verdict once the run is
// lost or won. The pieces lie apart so that a course meets the intended one, and the spring pad's
// target is the hole's own position, (6, 3). The second test needs no scene and judges hand-made
// lists of results.
const char* fate_scene = R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Panel_gameover", "active": false},
        {"name": "Panel_Win_2", "active": false, "components": [{"class": "Star_Win"}]}]},
    {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
        "food_num": 0, "Panel_gameover": "Canvas/Panel_gameover", "Panel_win": "Canvas/Panel_Win_2"}}]},
    {"prefab": "prefabs/ball.json", "position": [-6, 3]},
    {"prefab": "prefabs/pieces/bomb.json", "position": [-6, -3]},
    {"prefab": "prefabs/pieces/wind_hazard.json", "name": "Storm", "position": [0, -3],
     "set": {"Wind_state.GameOverPanel": "Canvas/Panel_gameover"}},
    {"prefab": "prefabs/pieces/trampoline.json", "position": [0, 0], "set": {"Trampoline.target": [6, 3]}},
    {"name": "Level", "children": [{"name": "Sound_Comp"}, {"name": "Sound_Gover"}]},
    {"prefab": "prefabs/level_hole.json", "position": [6, 3]}
]})";

TEST(DemoFate, OnlyTheBallsOwnTouchEndsARunFairly) {
    // Winning and fairness are separate columns: the bomb on the spring pad finishes the level,
    // yet the run must not count.
    struct Case {
        const char* what;
        const char* mover;  // what is sent rolling
        Vec2 from, velocity;
        bool won;
        bool fair;
        const char* cause;
    };
    for (const Case& c : {
             Case{"the ball into the storm", "ball", {-2, -3}, {6, 0}, false, true, "storm"},
             Case{"the bomb into the storm", "Bomb", {-2, -3}, {6, 0}, false, false, ""},
             Case{"the bomb onto the spring pad", "Bomb", {0, 2}, {0, -6}, true, false, ""},
             Case{"the ball onto the spring pad, into the hole", "ball", {0, 2}, {0, -6}, true, true, ""},
             Case{"the bomb into the hole", "Bomb", {3, 3}, {6, 0}, true, false, ""},
         }) {
        Harness h;
        h.load(fate_scene);
        h.frames(1);
        SceneObject& mover = h.obj(c.mover);
        mover.set_position({c.from.x, c.from.y, 0.0f});
        mover.body()->set_velocity(c.velocity);
        FateWatch fate;
        bool over = false, finished = false;
        // At 0.02 seconds a frame this allows 4.8 seconds of play. The longest straight approach,
        // 3 units at speed 6, would take about half a second at full speed.
        for (int i = 0; i < 240 && !over && !finished; ++i) {
            h.frames(1, 0.02f);
            // The watch must see each frame, including the one that ends the run, before the loop
            // condition stops it.
            fate.after_frame(*h.game);
            // A lookup by bare name skips hidden objects, so a ball that was hidden counts as lost
            // just like one that was destroyed.
            over = h.obj("Canvas/Panel_gameover").active_self() || !h.game->find("ball");
            finished = h.get<Star_Win>("Canvas/Panel_Win_2").level_finish_state;
        }
        ASSERT_TRUE(over || finished) << c.what << ": the run did not end";
        EXPECT_EQ(finished, c.won) << c.what;
        // The verdict is a text giving the reason, and an empty one means the end was fair.
        EXPECT_EQ(fate.unfair_end(*h.game, finished).empty(), c.fair) << c.what;
        EXPECT_EQ(fate.cause(), c.cause) << c.what;
    }
}

TEST(DemoFate, ALevelPassesAtTheHumanPaceWhenMostRunsWinWithAStarAndAllEndFairly) {
    auto run = [](const char* result, int stars, const char* unfair = "") {
        LevelResult r;
        r.result = result;
        r.stars = stars;
        r.unfair = unfair;
        return r;
    };
    struct Case {
        const char* what;
        std::vector<LevelResult> runs;
        bool passes;
    };
    // Three wins in four pass, two in four do not. A single timeout, starless win or unfair win
    // fails the level even when the other runs were won, and an empty list fails rather than
    // passing for want of a bad run.
    for (const Case& c : {
             Case{"three wins of four", {run("won", 2), run("won", 1), run("lost", 0), run("won", 3)}, true},
             Case{"half the runs won", {run("won", 2), run("lost", 0), run("won", 1), run("lost", 0)}, false},
             Case{"a win without a star", {run("won", 2), run("won", 0), run("won", 1)}, false},
             Case{"a run going nowhere", {run("won", 2), run("won", 2), run("timeout", 0)}, false},
             Case{"a win the bomb brought", {run("won", 2), run("won", 2), run("won", 3, "won with the ball 5 away")},
                  false},
             Case{"no runs", {}, false},
         }) {
        EXPECT_EQ(human_level_passes(c.runs), c.passes) << c.what;
    }
}

}  // namespace

}  // namespace marbelo
