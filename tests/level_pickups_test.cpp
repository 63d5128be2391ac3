// Stars and hearts: progress steps at every third of the level's stars, the flight to the
// counter, and hearts that add to the stock as it stands.
#include <gtest/gtest.h>

#include "flow/level_manager.h"
#include "flow/star_win.h"
#include "harness.h"
#include "pieces/food_count.h"
#include "pieces/heart_dedect.h"
#include "pieces/hole_dedect.h"

namespace marbelo {

namespace {

std::string stars_scene(int count) {
    std::string stars;
    for (int i = 1; i <= count; ++i)
        stars += R"(,{"name": "Food_)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
                 R"(, 0], "components": [{"class": "Food_Count", "fields": {"target": [-7, 4], "speed": 2}}]})";
    return R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Panel_Win_2", "active": false, "components": [{"class": "Star_Win"}]}, {"name": "Pause"}]},
        {"name": "Audio_Star", "audio": {"sound": "star"}},
        {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
            "food_num": )" + std::to_string(count) + R"(, "Panel_win": "Canvas/Panel_Win_2", "Panel_pause": "Canvas/Pause"}}]},
        {"name": "ball"})" + stars + "]}";
}

TEST(StarPickups, ProgressStepsFallOnEveryThirdOfTheStars) {
    struct Case {
        int stars;
        std::vector<int> steps_at;  // collected counts that report a step
        int katsayi_after;
    };
    for (const Case& c : {Case{9, {3, 6, 9}, 12}, Case{4, {1, 2, 3, 4}, 5}, Case{7, {2, 4, 6}, 8},
                          Case{6, {2, 4, 6}, 8}, Case{2, {}, 0}}) {
        Harness h;
        h.load(stars_scene(c.stars));
        h.frames(1);
        auto& panel = h.get<Star_Win>("Canvas/Panel_Win_2");
        std::vector<int> steps;
        for (int i = 1; i <= c.stars; ++i) {
            int before = panel.star_win_state;
            h.get<Food_Count>("Food_" + std::to_string(i)).on_trigger_enter(h.obj("ball"));
            if (panel.star_win_state > before) steps.push_back(i);
        }
        EXPECT_EQ(steps, c.steps_at) << c.stars << " stars";
        EXPECT_EQ(h.store.get_int("katsayi"), c.katsayi_after) << c.stars << " stars";
        EXPECT_EQ(h.store.get_int("star_score"), c.stars);
        EXPECT_EQ(h.get<Level_Manager>("Level_Manager").food_count, c.stars);
    }
}

TEST(StarPickups, AStarFlyingAcrossTheHoleDecidesNothing) {
    // The hole lies on the star's way to the counter, with the level's own pieces around it.
    Harness h;
    h.load(R"({"objects": [
        {"prefab": "prefabs/level_camera.json"},
        {"prefab": "prefabs/level_canvas.json"},
        {"prefab": "prefabs/level_objects.json", "set": {"Level_Manager:Level_Manager.food_num": 2}},
        {"prefab": "prefabs/level_hole.json", "position": [-3.8, 2.22]},
        {"prefab": "prefabs/level_star.json", "name": "Food_1", "position": [0, 0]},
        {"prefab": "prefabs/level_star.json", "name": "Food_2", "position": [5, -3]},
        {"prefab": "prefabs/ball.json", "position": [1, 0]}
    ]})");
    h.frames(2);
    h.obj("ball").body()->set_velocity({-4.0f, 0.0f});
    h.frames(20);
    h.obj("ball").body()->set_velocity({0.0f, 0.0f});
    EXPECT_EQ(h.get<Level_Manager>("Level_Manager").food_count, 1);
    h.frames(90);
    EXPECT_FALSE(h.obj("Canvas/Panel_gameover").active_self());
    EXPECT_EQ(h.game->find_any("Food_1"), nullptr);  // it reached the counter and went
    EXPECT_EQ(h.store.get_int("star_score"), 1);
}

TEST(StarPickups, ACollectedStarFliesShrinkingOnlyWhileTimeRunsAndCollectsNothingMore) {
    Harness h;
    h.load(stars_scene(3));
    h.frames(1);
    auto& star = h.get<Food_Count>("Food_1");
    star.on_trigger_enter(h.obj("ball"));
    star.on_trigger_enter(h.obj("ball"));
    EXPECT_EQ(h.get<Level_Manager>("Level_Manager").food_count, 1) << "a flying star is not collected again";
    EXPECT_EQ(h.obj("Food_1").tag, "Collected");
    EXPECT_EQ(h.audio.played, (std::vector<std::string>{"star"}));

    h.obj("Canvas/Pause").set_active(true);  // the level manager stops time from its next tick
    h.frames(1);
    Vec3 paused_at = h.obj("Food_1").position();
    Vec3 paused_scale = h.obj("Food_1").local_scale();
    h.frames(30);
    EXPECT_EQ(h.obj("Food_1").position(), paused_at);
    EXPECT_EQ(h.obj("Food_1").local_scale(), paused_scale);
    h.obj("Canvas/Pause").set_active(false);
    h.frames(30);
    EXPECT_LT(h.obj("Food_1").position().x, paused_at.x);
    EXPECT_LT(h.obj("Food_1").local_scale().x, paused_scale.x);
}

TEST(StarPickups, AStarWithABadgeUnderItStillSoundsWhenCollected) {
    // Stars that free a barrier wear a badge: a child drawn before the star's own sound copy.
    Harness h;
    h.load(R"({"objects": [
        {"name": "Audio_Star", "audio": {"sound": "star"}},
        {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {"food_num": 3}}]},
        {"name": "Food_1", "components": [{"class": "Food_Count", "fields": {"target": [-7, 4], "speed": 2}}],
         "children": [{"name": "Badge", "sprite": {"shape": "circle", "size": [0.8, 0.8]}}]},
        {"name": "ball"}
    ]})");
    h.frames(1);
    h.get<Food_Count>("Food_1").on_trigger_enter(h.obj("ball"));
    EXPECT_EQ(h.audio.played, (std::vector<std::string>{"star"}));
}

const char* heart_scene = R"({"objects": [
    {"name": "Audio_Heart", "audio": {"sound": "heart"}},
    {"name": "Heart", "components": [{"class": "Heart_Dedect"}]},
    {"name": "Obstacle"}
]})";

TEST(HeartPickup, AddsOneToTheStockAsItStandsSoAnEarlierReviveStaysSpent) {
    Harness h;
    h.store.set_int("heart_stock", 2);
    h.load(heart_scene);
    h.frames(1);
    EXPECT_EQ(h.get<Heart_Dedect>("Heart").heart_stock, 2);
    h.store.set_int("heart_stock", 1);  // a revive spends one
    h.get<Heart_Dedect>("Heart").on_trigger_enter(h.obj("Obstacle"));  // anything picks it up
    EXPECT_EQ(h.store.get_int("heart_stock"), 2);
    EXPECT_FALSE(h.obj("Heart").active_self());
    EXPECT_EQ(h.audio.played, (std::vector<std::string>{"heart"}));
}

const char* hole_scene = R"({"objects": [
    {"name": "Canvas", "children": [
        {"name": "Panel_Win_2", "components": [{"class": "Star_Win"}]}, {"name": "Panel_gameover"}]},
    {"name": "Sound_Gover", "audio": {"sound": "game_over", "play_on_show": true}},
    {"name": "Sound_Comp", "audio": {"sound": "complete", "play_on_show": true}},
    {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
        "food_num": 5, "Panel_win": "Canvas/Panel_Win_2", "Panel_gameover": "Canvas/Panel_gameover"}}]},
    {"name": "Hole", "position": [3, 0], "components": [{"class": "Hole_Dedect", "fields": {
        "Sound_Gover": "Sound_Gover", "Sound_Comp": "Sound_Comp"}}], "children": [{"name": "Glow", "active": false}]},
    {"name": "Pebble"},
    {"prefab": "prefabs/ball.json", "position": [-3, 0]}
]})";

TEST(FinishHole, FourOfFiveStarsLoseAtOnceAndTakeTheStarsBack) {
    Harness h;
    h.store.set_int("audio_state", 1);
    h.store.set_int("star_score", 10);
    h.load(hole_scene);
    h.frames(1);
    h.get<Level_Manager>("Level_Manager").food_count = 4;
    h.get<Hole_Dedect>("Hole").on_trigger_enter(h.obj("ball"));
    EXPECT_TRUE(h.obj("Canvas/Panel_gameover").active_self());
    EXPECT_EQ(h.store.get_int("star_score"), 6);
    EXPECT_TRUE(h.obj("Sound_Gover").active_self());
    EXPECT_EQ(h.get<Hole_Dedect>("Hole").routine_count(), 0u);
    EXPECT_TRUE(h.obj("ball").body()->constraints().freeze_x);
    EXPECT_FALSE(h.obj("ball").body()->constraints().freeze_rotation);
}

TEST(FinishHole, AllStarsWinWithThePanelOneSecondLaterAndNoSoundWhenSoundsAreOff) {
    Harness h;
    h.load(hole_scene);
    h.frames(1);
    EXPECT_FALSE(h.obj("Hole/Glow").active_self());
    h.get<Level_Manager>("Level_Manager").food_count = 5;
    h.frames(1);
    EXPECT_TRUE(h.obj("Hole/Glow").active_self());
    h.get<Hole_Dedect>("Hole").on_trigger_enter(h.obj("ball"));
    EXPECT_TRUE(h.get<Star_Win>("Canvas/Panel_Win_2").level_finish_state);
    EXPECT_TRUE(h.obj("ball").animator->enabled);
    EXPECT_FALSE(h.obj("Sound_Comp").active_self());
    h.frames(59, 1.0f / 60.0f);
    EXPECT_FALSE(h.obj("Canvas/Panel_Win_2").active_self());
    h.frames(2, 1.0f / 60.0f);
    EXPECT_TRUE(h.obj("Canvas/Panel_Win_2").active_self());
    EXPECT_FALSE(h.obj("Hole/Glow").active_self());
}

TEST(FinishHole, AnObjectWithoutABodyIsPlacedOnTheHoleAndDecidesNothing) {
    Harness h;
    h.load(hole_scene);
    h.frames(1);
    h.get<Hole_Dedect>("Hole").on_trigger_enter(h.obj("Pebble"));
    EXPECT_NEAR(h.obj("Pebble").position().x, 3.0f, 0.1f);
    EXPECT_FALSE(h.obj("Canvas/Panel_gameover").active_self());
}

}  // namespace

}  // namespace marbelo
