// Enemies, breakable pieces, the shrinker and the key door.
#include <gtest/gtest.h>

#include "ball/ball_movement.h"
#include "economy/powers_management.h"
#include "harness.h"
#include "pieces/enemy_dedect.h"
#include "pieces/explosion.h"
#include "pieces/key_.h"
#include "pieces/smaller.h"
#include "case_names.h"

namespace marbelo {

namespace {

struct EnemyCase {
    const char* name;
    const char* toucher_tag;
    bool infinity;
    bool manager;  // a power-up manager on the camera
    bool game_over;
};

class EnemyTouch : public ::testing::TestWithParam<EnemyCase> {};

TEST_P(EnemyTouch, EndsTheLevelOnlyForTheBallWithoutInfinity) {
    const EnemyCase& c = GetParam();
    Harness h;
    std::string camera = c.manager ? R"({"name": "Main Camera", "tag": "MainCamera",
        "components": [{"class": "Powers_Management", "fields": {"tutorial_state": false}}]})"
                                   : R"({"name": "Main Camera", "tag": "MainCamera"})";
    h.load(R"({"objects": [)" + camera + R"(,
        {"name": "Panel_gameover", "active": false},
        {"prefab": "prefabs/pieces/enemy.json", "position": [1, 0], "set": {"Enemy_dedect.GameOver_panel": "Panel_gameover"}},
        {"name": "Toucher", "tag": ")" + c.toucher_tag + R"(", "position": [0.5, 0],
         "body": {"type": "dynamic", "gravity_scale": 0}, "collider": {"shape": "circle", "radius": 0.2}}
    ]})");
    h.frames(1);
    if (c.infinity) h.get<Powers_Management>("Main Camera").infinity_state = true;
    h.frames(2, 0.02f);
    EXPECT_EQ(h.obj("Panel_gameover").active_self(), c.game_over);
}

INSTANTIATE_TEST_SUITE_P(Hazards, EnemyTouch,
                         ::testing::Values(EnemyCase{"ball", "Player", false, true, true},
                                           EnemyCase{"ball_with_infinity", "Player", true, true, false},
                                           EnemyCase{"other_object", "Untagged", false, true, false},
                                           EnemyCase{"ball_without_manager", "Player", false, false, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

const char* explosion_scene = R"({"objects": [
    {"prefab": "prefabs/pieces/breakable.json", "name": "Loose", "position": [1, 0]},
    {"name": "Fixed", "position": [1, 3], "body": {"type": "kinematic"}, "collider": {"size": [0.8, 0.8]},
     "components": [{"class": "Explosion"}]},
    {"prefab": "prefabs/pieces/bomb.json", "position": [-5, 0]},
    {"name": "Rock", "tag": "Untagged", "position": [-5, 3], "body": {"type": "dynamic", "gravity_scale": 0},
     "collider": {"shape": "circle", "radius": 0.25}}
]})";

TEST(Hazards, OnlyABombFreesABreakablePieceAndAGivenBodyStaysAsItIs) {
    Harness h;
    h.load(explosion_scene);
    h.frames(1);
    h.obj("Rock").set_position({0.5f, 0.0f, 0.0f});
    h.frames(2, 0.02f);
    EXPECT_FALSE(h.obj("Loose").body_def);
    EXPECT_TRUE(h.app.log_lines.empty());

    h.obj("Rock").set_position({-5.0f, 3.0f, 0.0f});
    h.obj("Bomb").set_position({0.5f, 0.0f, 0.0f});
    h.frames(1, 0.02f);
    EXPECT_EQ(h.app.log_lines, std::vector<std::string>{"asda"});
    ASSERT_NE(h.obj("Loose").body(), nullptr);
    EXPECT_EQ(h.obj("Loose").body()->type(), BodyType::Dynamic);

    // A second bomb contact only logs; a piece with a body of its own is left as it is.
    h.obj("Bomb").set_position({-5.0f, 0.0f, 0.0f});
    h.frames(1, 0.02f);
    Vec3 loose = h.obj("Loose").position();
    h.obj("Bomb").set_position({loose.x - 0.5f, loose.y, 0.0f});
    h.frames(1, 0.02f);
    EXPECT_EQ(h.obj("Loose").body()->type(), BodyType::Dynamic);
    h.obj("Bomb").set_position({0.5f, 3.0f, 0.0f});
    h.frames(1, 0.02f);
    EXPECT_EQ(h.obj("Fixed").body()->type(), BodyType::Kinematic);
    EXPECT_EQ(h.app.log_lines.size(), 3u);
}

const char* shrinker_scene = R"({"objects": [
    {"prefab": "prefabs/ball.json", "position": [-4, 0]},
    {"prefab": "prefabs/pieces/shrinker.json", "position": [0, 0]},
    {"name": "Rock", "position": [4, 0], "body": {"type": "dynamic", "gravity_scale": 0},
     "collider": {"shape": "circle", "radius": 0.2}}
]})";

TEST(Hazards, TheShrinkerFiresOnceTurnsGreyAndGrowsTheBallBackEightSecondsLater) {
    Harness h;
    h.load(shrinker_scene);
    h.frames(1);
    h.obj("Rock").set_position({0.0f, 0.0f, 0.0f});
    h.frames(1, 0.02f);
    EXPECT_FLOAT_EQ(h.obj("Rock").local_scale().x, Smaller::shrunk_size);
    const Color& grey = h.obj("Shrinker").sprite->color;
    EXPECT_FLOAT_EQ(grey.r, 0.5f);
    EXPECT_FLOAT_EQ(grey.g, 0.5f);
    EXPECT_FLOAT_EQ(grey.b, 0.5f);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);

    h.obj("Rock").set_position({4.0f, 0.0f, 0.0f});
    h.obj("ball").set_position({0.0f, 0.0f, 0.0f});
    h.frames(390, 0.02f);  // 7.8 s
    EXPECT_FLOAT_EQ(h.obj("ball").local_scale().x, Ball_Movement::normal_size);
    EXPECT_FALSE(h.get<Ball_Movement>("ball").scale_state);
    h.frames(15, 0.02f);  // the routine has run: the grow-in snapped the full-size ball
    EXPECT_FLOAT_EQ(h.obj("ball").local_scale().x, Ball_Movement::normal_size);
    EXPECT_EQ(h.get<Smaller>("Shrinker").routine_count(), 0u);
}

TEST(Hazards, WithoutABallWhenTheShrinkTimeEndsNothingGrows) {
    Harness h;
    h.load(shrinker_scene);
    h.frames(1);
    h.obj("ball").set_position({0.0f, 0.0f, 0.0f});
    h.frames(1, 0.02f);
    h.obj("ball").set_active(false);
    h.frames(420, 0.02f);
    EXPECT_FALSE(h.get<Ball_Movement>("ball").scale_state);
    EXPECT_FLOAT_EQ(h.obj("ball").local_scale().x, Smaller::shrunk_size);
}

struct TurnCase {
    float from;
    float max_step;
    float to;
};

class DoorTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(DoorTurn, GoesTheShorterWayAndLandsExactlyOnZero) {
    EXPECT_FLOAT_EQ(turn_toward_zero(GetParam().from, GetParam().max_step), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Hazards, DoorTurn,
                         ::testing::Values(TurnCase{90.0f, 2.0f, 88.0f}, TurnCase{-90.0f, 2.0f, -88.0f},
                                           TurnCase{350.0f, 2.0f, -8.0f}, TurnCase{1.5f, 2.0f, 0.0f},
                                           TurnCase{-720.0f, 2.0f, 0.0f}, TurnCase{180.0f, 100.0f, 80.0f},
                                           TurnCase{45.0f, 0.0f, 45.0f}),
                         [](const auto& param_info) {
                             return "from_" + name_part(param_info.param.from) + "_step_" + name_part(param_info.param.max_step);
                         });

const char* key_scene = R"({"objects": [
    {"prefab": "prefabs/ball.json", "position": [-4, -3]},
    {"prefab": "prefabs/pieces/key_door.json", "position": [0, 0]},
    {"name": "Lone_key", "position": [-4, 3], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
     "components": [{"class": "Key_", "fields": {"Open_state": true}}]}
]})";

TEST(Hazards, ADoorAt180OpensIn1point8SecondsAboutItsHingeAndTheKeyGoes) {
    Harness h;
    h.load(key_scene);
    SceneObject& door = h.obj("Key_set/Door");
    door.set_rotation(180.0f);
    h.frames(1, 0.02f);
    h.obj("ball").set_position(h.obj("Key_set/Key").position());
    h.frames(89, 0.02f);  // 1.78 s of turning at most
    EXPECT_NE(h.game->find("Key_set/Key"), nullptr);
    h.frames(1, 0.02f);
    EXPECT_FLOAT_EQ(door.rotation(), 0.0f);
    EXPECT_EQ(h.game->find("Key_set/Key"), nullptr);
    // The leaf hangs off the hinge at the door's origin: open, it lies to the hinge's right.
    h.frames(1, 0.02f);
    Bounds b = h.game->bounds(door);
    EXPECT_NEAR(b.min.x, 0.0f, 0.02f);
    EXPECT_NEAR(b.max.x, 1.5f, 0.02f);
    EXPECT_NEAR(b.min.y, -0.1f, 0.02f);
    EXPECT_NE(h.game->find("Lone_key"), nullptr);  // a key without a door does nothing
}

TEST(Hazards, ADoorTurnedAcrossZeroDegreesTakesTheShortWayRound) {
    // From 350 to -8 degrees is 2 degrees on; turning back the long way would sweep the leaf
    // through the ball lying behind it.
    Harness h;
    h.load(R"({"objects": [
        {"prefab": "prefabs/pieces/key_door.json", "position": [0, 0]},
        {"prefab": "prefabs/ball.json", "position": [-3, -3]}
    ]})");
    SceneObject& door = h.obj("Key_set/Door");
    door.set_rotation(350.0f);
    h.frames(1, 0.02f);
    h.obj("ball").set_position({0.4f, -0.69f, 0.0f});  // at -60 degrees from the hinge
    door.set_rotation(-8.0f);
    h.frames(1, 0.02f);
    EXPECT_LT(length(h.obj("ball").body()->velocity()), 0.01f);
    EXPECT_NEAR(h.obj("ball").position().x, 0.4f, 1e-4);
}

}  // namespace

}  // namespace marbelo
