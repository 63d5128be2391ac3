// The ball controller: input by device and tilt mode, the speed limit, the grow-in.
#include <gtest/gtest.h>

#include "ball/ball_movement.h"
#include "core/keys.h"
#include "harness.h"

namespace marbelo {

namespace {

// A ball with no walls around it, at rest, with a main camera.
const char* ball_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera"},
    {"prefab": "prefabs/ball.json", "position": [2, -1], "set": {"Ball_Movement.speed": 2, "Ball_Movement.maxspeed": 5}}
]})";

struct TiltCase {
    const char* name;
    bool stored;  // whether "gyromode" is in the store at all
    int gyromode;
    DeviceType device;
    Vec2 expected_input;
};

class TiltModes : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltModes, InputFollowsDeviceAndStoredMode) {
    const TiltCase& c = GetParam();
    Harness h;
    if (c.stored) h.store.set_int(keys::gyromode, c.gyromode);
    h.input().device = c.device;
    h.input().acceleration = {0.2f, -0.3f, -0.9f};
    h.input().horizontal = -1.0f;
    h.input().vertical = 0.5f;
    h.load(ball_scene);
    h.frames(1);
    Vec2 input = h.get<Ball_Movement>("ball").input;
    EXPECT_NEAR(input.x, c.expected_input.x, 1e-6);
    EXPECT_NEAR(input.y, c.expected_input.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiltModes,
    ::testing::Values(TiltCase{"no_key", false, 0, DeviceType::Handheld, {0.2f, -0.3f}},
                      TiltCase{"mode_0", true, 0, DeviceType::Handheld, {0.2f, -0.3f}},
                      TiltCase{"mode_30", true, 30, DeviceType::Handheld, {0.2f, 0.2f}},
                      TiltCase{"mode_90", true, 90, DeviceType::Handheld, {0.2f, 0.6f}},
                      TiltCase{"unknown_mode_is_0", true, 45, DeviceType::Handheld, {0.2f, -0.3f}},
                      TiltCase{"desktop_ignores_tilt", true, 90, DeviceType::Desktop, {-1.0f, 0.5f}}),
    [](const ::testing::TestParamInfo<TiltCase>& p) { return std::string(p.param.name); });

TEST(BallMovement, ModeChosenDuringALevelWaitsForTheNextStart) {
    Harness h;
    h.input().device = DeviceType::Handheld;
    h.input().acceleration = {0.0f, 0.0f, -1.0f};
    h.load(ball_scene);
    h.frames(1);
    h.store.set_int(keys::gyromode, 90);
    h.frames(1);
    EXPECT_FLOAT_EQ(h.get<Ball_Movement>("ball").input.y, 0.0f);
}

TEST(BallMovement, RecordsItsStartPositionInTheStore) {
    Harness h;
    h.load(ball_scene);
    h.frames(1);
    EXPECT_FLOAT_EQ(h.store.get_float(keys::first_position_x), 2.0f);
    EXPECT_FLOAT_EQ(h.store.get_float(keys::first_position_y), -1.0f);
    EXPECT_EQ(h.store.saves, 0);  // no explicit save for the start position
}

// A ball without damping, so its speed changes only by the controller's force.
const char* free_ball_scene = R"({"objects": [
    {"name": "ball", "tag": "Player", "scale": [0.3883474, 0.3883474],
     "body": {"type": "dynamic", "gravity_scale": 0, "linear_damping": 0},
     "collider": {"shape": "circle", "radius": 0.5},
     "components": [{"class": "Ball_Movement", "fields": {"speed": 2, "maxspeed": 5}}],
     "children": [{"name": "Revive_effect"}, {"name": "Infinity_effect"}]}
]})";

/// The ball's speed after one tick at `start_speed` and the physics step that follows it.
float speed_after_push(float start_speed) {
    Harness h;
    h.load(free_ball_scene);
    h.frames(1, 0.02f);  // start; nothing pressed yet, so no force is pending
    h.input().horizontal = 1.0f;
    h.obj("ball").body()->set_velocity({start_speed, 0.0f});
    h.frames(1, 0.02f);  // step (no force), then the tick decides
    h.frames(1, 0.02f);  // the step applies what the tick added
    return h.obj("ball").body()->velocity().x;
}

TEST(BallMovement, NoForceAtExactlyTheSpeedLimit) {
    EXPECT_FLOAT_EQ(speed_after_push(5.0f), 5.0f);
    EXPECT_FLOAT_EQ(speed_after_push(6.0f), 6.0f);
    EXPECT_GT(speed_after_push(4.999f), 5.0f);
}

TEST(BallMovement, KeyboardRollsTheBallTowardThePressedSide) {
    Harness h;
    h.load(ball_scene);
    h.input().horizontal = 1.0f;
    h.frames(60);
    EXPECT_GT(h.obj("ball").position().x, 2.5f);
    EXPECT_NEAR(h.obj("ball").position().y, -1.0f, 1e-4);
}

TEST(BallMovement, GrowsBackFromTheShrunkSizeIn18StepsAndSnapsOnThe19th) {
    Harness h;
    h.load(ball_scene);
    h.frames(1);
    SceneObject& ball = h.obj("ball");
    ball.set_local_scale({0.2098785f, 0.2098785f, 0.0f});
    auto& controller = h.get<Ball_Movement>("ball");
    controller.scale_state = true;
    h.frames(18);
    EXPECT_TRUE(controller.scale_state);
    EXPECT_NEAR(ball.local_scale().x, 0.3898785f, 1e-5);  // overshoots by less than a step
    h.frames(1);
    EXPECT_FALSE(controller.scale_state);
    EXPECT_FLOAT_EQ(ball.local_scale().x, Ball_Movement::normal_size);
    EXPECT_FLOAT_EQ(ball.local_scale().z, 0.0f);
}

TEST(BallMovement, DisabledControllerAddsNoForce) {
    Harness h;
    h.load(free_ball_scene);
    h.input().horizontal = 1.0f;
    h.frames(1, 0.02f);
    h.get<Ball_Movement>("ball").set_enabled(false);
    h.frames(1, 0.02f);  // the force of the last enabled tick is spent here
    float before = h.obj("ball").body()->velocity().x;
    h.frames(30, 0.02f);
    EXPECT_FLOAT_EQ(h.obj("ball").body()->velocity().x, before);
}

}  // namespace

}  // namespace marbelo
