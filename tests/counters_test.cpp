// Saved counters at the int32 limits stay there: a star collected at the top of "star_score",
// stars added to full "g_coin" and "theme_1", a power bought into a full stock, a loss at the
// bottom. None wraps to the other sign.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/counters.h"
#include "core/level_numbers.h"
#include "flow/level_manager.h"
#include "flow/scene_manager.h"
#include "flow/star_win.h"
#include "harness.h"
#include "pieces/food_count.h"
#include "pieces/heart_dedect.h"
#include "pieces/hole_dedect.h"

namespace marbelo {

namespace {

constexpr int32_t top = std::numeric_limits<int32_t>::max();
constexpr int32_t bottom = std::numeric_limits<int32_t>::min();

TEST(Counters, SaturatingArithmeticStopsAtTheLimits) {
    struct Case {
        int32_t a, b, sum, difference;
    } cases[] = {{top, 1, top, top - 1}, {bottom, -1, bottom, bottom + 1}, {top, bottom, -1, top},
                 {bottom, top, -1, bottom}, {5, 7, 12, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturating_sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(Counters, RealNumbersRoundIntoTheRangeAndNotANumberCountsAsZero) {
    double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int32_t floor, ceil;
    } cases[] = {{2.5, 2, 3}, {-2.5, -3, -2}, {1e30, top, top}, {-1e30, bottom, bottom}, {inf, top, top},
                 {-inf, bottom, bottom}, {std::nan(""), 0, 0}, {2147483647.5, top, top}};
    for (const Case& c : cases) {
        EXPECT_EQ(saturated_floor(c.v), c.floor) << c.v;
        EXPECT_EQ(saturated_ceil(c.v), c.ceil) << c.v;
    }
}

const char* level_scene = R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Panel_Win_2", "active": false, "components": [{"class": "Star_Win"}]},
        {"name": "Panel_gameover"}]},
    {"name": "Audio_Star", "audio": {"sound": "star"}},
    {"name": "Audio_Heart", "audio": {"sound": "heart"}},
    {"name": "Level_Manager", "components": [{"class": "Level_Manager", "fields": {
        "food_num": 3, "Panel_win": "Canvas/Panel_Win_2", "Panel_gameover": "Canvas/Panel_gameover"}}]},
    {"name": "Manager", "components": [{"class": "Scene_Manager"}]},
    {"name": "Food", "components": [{"class": "Food_Count", "fields": {"target": [-7, 4], "speed": 2}}]},
    {"name": "Heart", "components": [{"class": "Heart_Dedect"}]},
    {"name": "Hole", "components": [{"class": "Hole_Dedect"}]},
    {"prefab": "prefabs/ball.json", "position": [-3, 0]}
]})";

TEST(Counters, AStarAtTheTopOfTheScoreKeepsItThere) {
    Harness h;
    h.store.set_int("star_score", top);
    h.load(level_scene, 5);
    h.frames(1);
    h.get<Food_Count>("Food").on_trigger_enter(h.obj("ball"));
    EXPECT_EQ(h.store.get_int("star_score"), top);
    EXPECT_EQ(h.get<Level_Manager>("Level_Manager").food_count, 1);
}

TEST(Counters, AHeartAtTheTopOfTheStockKeepsItThere) {
    Harness h;
    h.store.set_int("heart_stock", top);
    h.load(level_scene, 5);
    h.frames(1);
    h.get<Heart_Dedect>("Heart").on_trigger_enter(h.obj("ball"));
    EXPECT_EQ(h.store.get_int("heart_stock"), top);
}

TEST(Counters, ALossAtTheBottomOfTheScoreKeepsItThere) {
    Harness h;
    h.store.set_int("star_score", bottom);
    h.load(level_scene, 5);
    h.frames(1);
    h.get<Level_Manager>("Level_Manager").food_count = 2;
    h.get<Hole_Dedect>("Hole").on_trigger_enter(h.obj("ball"));
    EXPECT_EQ(h.store.get_int("star_score"), bottom);
}

TEST(Counters, ResultButtonsAddStarsToFullCoinAndThemeCountersWithoutWrapping) {
    for (const char* operation : {"Who_Scene", "Level_End"}) {
        Harness h;
        h.store.set_int("g_coin", top);
        h.store.set_int("theme_1", top);
        h.load(level_scene, 5);
        h.frames(1);
        h.get<Star_Win>("Canvas/Panel_Win_2").star_win_state = 3;
        std::string error;
        ASSERT_TRUE(h.game->call(h.obj("Manager"), "Scene_Manager", operation, int32_t{3}, error)) << error;
        EXPECT_EQ(h.store.get_int("g_coin"), top) << operation;
        EXPECT_EQ(h.store.get_int("theme_1"), top) << operation;
    }
}

TEST(Counters, LevelNumbersAndBuildIndicesTurnIntoEachOtherWithoutWrapping) {
    struct Case {
        int32_t level, build_index;
    } cases[] = {{1, 3}, {20, 22}, {0, 2}, {-2, 0}, {top - 2, top}};
    for (const Case& c : cases) {
        EXPECT_EQ(level_build_index(c.level), c.build_index) << c.level;
        EXPECT_EQ(level_number(c.build_index), c.level) << c.build_index;
    }
    EXPECT_EQ(level_build_index(top), top);
    EXPECT_EQ(level_number(bottom), bottom);
}

TEST(Counters, AResultButtonForALevelPastTheLastIndexOpensNothing) {
    Harness h;
    h.load(level_scene, 5);
    h.frames(1);
    h.get<Star_Win>("Canvas/Panel_Win_2").star_win_state = 3;
    std::string error;
    ASSERT_TRUE(h.game->call(h.obj("Manager"), "Scene_Manager", "Who_Scene", top, error)) << error;
    h.frames(1);
    EXPECT_EQ(h.game->build_index(), 5);
}

TEST(Counters, APowerBoughtIntoAFullStockKeepsItThere) {
    Harness h;
    h.store.set_int("star_score", 100);
    h.store.set_int("bomb_stock", top);
    h.load(R"({"objects": [{"name": "Shop", "components": [{"class": "Shop_Manager"}]}]})", 24);
    h.frames(1);
    std::string error;
    ASSERT_TRUE(h.game->call(h.obj("Shop"), "Shop_Manager", "Buy_bomb_power", {}, error)) << error;
    EXPECT_EQ(h.store.get_int("bomb_stock"), top);
    EXPECT_EQ(h.store.get_int("star_score"), 95);
}

}  // namespace

}  // namespace marbelo
