// Bouncers, trampolines and wind: the bounce direction by tag and hit height, who starts the
// carrying, and what happens once the ball is gone.
#include <gtest/gtest.h>

#include "ball/ball_movement.h"
#include "harness.h"
#include "pieces/trampoline.h"
#include "pieces/wall_impact.h"
#include "pieces/wind_dedect.h"
#include "case_names.h"

namespace marbelo {

namespace {

struct BounceCase {
    const char* tag;
    Vec2 hitter;  // where the other object is when it hits the bouncer at (0, 0)
    Vec2 velocity;
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, SetsItsOwnBodyToSpeedFiveSteeredByTheHit) {
    const BounceCase& c = GetParam();
    Harness h;
    h.load(std::string(R"({"objects": [
        {"name": "Bouncer", "tag": ")") + c.tag + R"(", "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"size": [0.8, 0.3]}, "components": [{"class": "Wall_impact"}]},
        {"name": "Hitter", "position": [5, 5], "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"shape": "circle", "radius": 0.25}}
    ]})");
    h.frames(1);
    SceneObject& hitter = h.obj("Hitter");
    hitter.set_position({c.hitter.x, c.hitter.y, 0.0f});
    Body& body = *h.obj("Bouncer").body();
    body.set_velocity({20.0f, 7.0f});  // whatever it had before
    h.get<Wall_impact>("Bouncer").on_contact(hitter);
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4);
    EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4);
}

// The hitter's box is 0.5 wide and high; a hit 0.5 above gives a factor of -1.
constexpr float diagonal = 3.5355339f;  // 5 / sqrt(2)

INSTANTIATE_TEST_SUITE_P(
    Bouncers, Bounce,
    ::testing::Values(BounceCase{"W_top", {0.3f, 0.0f}, {0.0f, -5.0f}},
                      BounceCase{"W_bottom", {-0.3f, 0.0f}, {0.0f, -5.0f}},  // down too, not up
                      BounceCase{"W_left", {0.0f, 0.0f}, {5.0f, 0.0f}},
                      BounceCase{"W_right", {0.3f, 0.0f}, {5.0f, 0.0f}},  // right too, not left
                      BounceCase{"W_top", {0.3f, 0.5f}, {-diagonal, -diagonal}},
                      BounceCase{"W_left", {0.3f, -0.5f}, {diagonal, diagonal}},
                      BounceCase{"Untagged", {0.3f, 0.0f}, {20.0f, 7.0f}}),
    [](const auto& param_info) {
        const BounceCase& c = param_info.param;
        return name_part(c.tag) + "_hit_from_" + name_part(c.hitter.x) + "_" + name_part(c.hitter.y);
    });

TEST(Bouncers, ARealHitAtItsOwnHeightSendsTheBouncerStraightDown) {
    Harness h;
    h.load(R"({"objects": [
        {"prefab": "prefabs/pieces/bouncer.json", "position": [0, 0]},
        {"prefab": "prefabs/ball.json", "position": [-1, 0]}
    ]})");
    h.obj("ball").body()->set_velocity({4.0f, 0.0f});
    for (int i = 0; i < 60 && h.obj("Bouncer").body()->velocity().y > -4.0f; ++i) h.frames(1, 0.02f);
    EXPECT_NEAR(h.obj("Bouncer").body()->velocity().y, -5.0f, 1e-4);
    EXPECT_NEAR(h.obj("Bouncer").body()->velocity().x, 0.0f, 1e-4);
}

const char* carry_scene = R"({"objects": [
    {"prefab": "prefabs/ball.json", "position": [-4, 0]},
    {"name": "Crate", "position": [4, -3], "body": {"type": "dynamic", "gravity_scale": 0},
     "collider": {"size": [0.4, 0.4]}},
    {"prefab": "prefabs/pieces/trampoline.json", "position": [0, -3], "set": {"Trampoline.target": [-2, 2]}},
    {"prefab": "prefabs/pieces/wind_area.json", "position": [4, 2], "set": {"Wind_dedect.target": [4, 4]}}
]})";

TEST(Carriers, AnyObjectStartsATrampolineAndTheBallIsCarried) {
    Harness h;
    h.load(carry_scene);
    h.frames(1);
    h.obj("Crate").set_position({0.0f, -2.7f, 0.0f});  // lying on the trampoline
    h.frames(2, 0.02f);
    EXPECT_TRUE(h.get<Trampoline>("Trampoline").move_state);
    EXPECT_FLOAT_EQ(h.get<Ball_Movement>("ball").speed, 0.0f);
    h.frames(30, 0.02f);
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, -2.0f);
    EXPECT_FLOAT_EQ(h.obj("ball").position().y, 2.0f);
}

TEST(Carriers, AnyObjectStartsTheWindWhichFreezesTheBallsXAndPlaysItsAnimation) {
    Harness h;
    h.load(carry_scene);
    h.frames(1);
    h.obj("Crate").set_position({4.0f, 2.0f, 0.0f});
    h.frames(2, 0.02f);
    ASSERT_TRUE(h.get<Wind_dedect>("Wind").move_state);
    SceneObject& ball = h.obj("ball");
    EXPECT_EQ(ball.body()->constraints(), (BodyConstraints{true, false, false}));
    EXPECT_TRUE(ball.animator->enabled);
    EXPECT_FLOAT_EQ(h.get<Ball_Movement>("ball").speed, 0.0f);
}

TEST(Carriers, ARevivedBallIsCarriedAgainOnTheNextTick) {
    Harness h;
    h.load(carry_scene);
    h.frames(1);
    h.get<Trampoline>("Trampoline").move_state = true;
    h.frames(60, 0.02f);
    h.obj("ball").set_position({-4.0f, 0.0f, 0.0f});  // as the revive does
    h.frames(1, 0.02f);
    EXPECT_NEAR(h.obj("ball").position().x, -4.0f + 0.4f * 2.0f / std::sqrt(8.0f), 0.02f);
    h.frames(30, 0.02f);
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, -2.0f);
}

TEST(Carriers, WithTheBallGoneAStartedCarrierDoesNothing) {
    Harness h;
    h.load(carry_scene);
    h.frames(1);
    h.get<Trampoline>("Trampoline").move_state = true;
    h.game->destroy(h.obj("ball"));
    h.frames(1);
    h.obj("Crate").set_position({4.0f, 2.0f, 0.0f});
    h.frames(10, 0.02f);  // the wind starts too, with no ball to carry
    EXPECT_TRUE(h.get<Wind_dedect>("Wind").move_state);
    EXPECT_EQ(h.game->find("ball"), nullptr);
    EXPECT_FLOAT_EQ(h.obj("Crate").position().x, 4.0f);
}

}  // namespace

}  // namespace marbelo
