// Moving obstacles: the swing speed drawn per obstacle, and pieces moved by code that push the
// ball out of their way instead of passing through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "pieces/move_barrier.h"
#include "pieces/obstacle_move.h"
#include "case_names.h"

namespace marbelo {

namespace {

const char* two_obstacles = R"({"objects": [
    {"prefab": "prefabs/pieces/obstacle.json", "name": "One", "position": [0, 0]},
    {"prefab": "prefabs/pieces/obstacle.json", "name": "Two", "position": [3, 0]}
]})";

TEST(Obstacles, EachObstacleDrawsItsOwnStepFromTheFirstFrame) {
    Harness h;
    h.load(two_obstacles);
    float dt = 1.0f / 60.0f;
    h.frames(1, dt);
    float one = h.get<Obstacle_move>("One").step;
    float two = h.get<Obstacle_move>("Two").step;
    for (float step : {one, two}) {
        EXPECT_GE(step, 0.1f * dt - 1e-7f);
        EXPECT_LE(step, 0.5f * dt + 1e-7f);
    }
    EXPECT_NE(one, two);
}

TEST(Obstacles, AStillFirstFrameLeavesTheObstacleStillForever) {
    Harness h;
    h.load(two_obstacles);
    h.frames(1, 0.0f);
    h.frames(120);
    EXPECT_FLOAT_EQ(h.get<Obstacle_move>("One").step, 0.0f);
    EXPECT_FLOAT_EQ(h.obj("One").position().x, 0.0f);
    EXPECT_FLOAT_EQ(h.obj("One").position().y, 0.0f);
}

struct PushCase {
    const char* what;
    float ball_x;  // the pusher starts at 0 and moves 0.5 a step
    int steps;
    std::vector<float> before, after;  // other dynamic bodies, far from the pusher's way, built before and after the ball
};

// 0.5 a step is more than the piece is wide: a teleport would jump it past the ball. One that
// starts far away is put in place while nothing is near, and must still push once it gets there.
// Other bodies on either side, built before and after the ball, must not hide the ball from the
// test of what is near the pusher, whether it looks at a few bodies one by one or at many in
// order of where they stand.
const PushCase push_cases[] = {
    {"ball just ahead", 1.2f, 8, {}, {}},
    {"ball far ahead", 6.2f, 18, {}, {}},
    {"ball just ahead, a body beside", 1.2f, 8, {-30.0f}, {}},
    {"ball just ahead, bodies on both sides", 1.2f, 8, {-30.0f, 40.0f, -12.0f, 25.0f, 60.0f, -50.0f}, {-20.0f, 33.0f}},
    {"ball far ahead, bodies on both sides", 6.2f, 18, {60.0f, -50.0f}, {-30.0f, 40.0f, -12.0f, 25.0f, -20.0f, 33.0f}},
};

std::string bodies_at(const std::vector<float>& xs) {
    std::string out;
    for (float x : xs)
        out += R"(, {"name": "Other", "position": [)" + std::to_string(x) +
               R"(, 0], "body": {"type": "dynamic", "gravity_scale": 0}, "collider": {"shape": "circle", "radius": 0.5}})";
    return out;
}

TEST(Obstacles, AMovedKinematicPiecePushesTheBallAheadOfIt) {
    for (const PushCase& c : push_cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.load(std::string(R"({"objects": [
            {"name": "Pusher", "position": [0, 0], "body": {"type": "kinematic"}, "collider": {"size": [0.2, 2]}})") +
               bodies_at(c.before) + R"(,
            {"prefab": "prefabs/ball.json", "position": [)" + std::to_string(c.ball_x) + ", 0]}" +
               bodies_at(c.after) + "]}");
        h.frames(1, 0.02f);
        for (int i = 1; i <= c.steps; ++i) {
            h.obj("Pusher").set_position({0.5f * static_cast<float>(i), 0.0f, 0.0f});
            h.frames(1, 0.02f);
        }
        float end = 0.5f * static_cast<float>(c.steps);
        EXPECT_FLOAT_EQ(h.obj("Pusher").position().x, end);
        EXPECT_GT(h.obj("ball").position().x, end);
        EXPECT_GT(h.obj("ball").body()->velocity().x, 0.0f);
    }
}

// A body that fell asleep far from the pusher, was moved by code into its way and fell asleep
// there: what the pusher knew of it while it slept far away no longer holds. The pusher moves
// 1 a step, more than it and the body are wide with Box2D's margins: put in place, it would
// jump past the body without ever touching it.
TEST(Obstacles, AMovedKinematicPiecePushesABodyThatFellAsleepInItsWay) {
    Harness h;
    h.load(R"({"objects": [
        {"name": "Pusher", "position": [0, 0], "body": {"type": "kinematic"}, "collider": {"size": [0.2, 2]}},
        {"name": "Other", "position": [30, 0], "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"shape": "circle", "radius": 0.1}}
    ]})");
    auto move_pusher = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            h.obj("Pusher").set_position({static_cast<float>(x), 0.0f, 0.0f});
            h.frames(1, 0.02f);
        }
    };
    h.obj("Other").set_position({30.0f, 0.0f, 0.0f});  // its first move by code is behind it
    h.frames(40, 0.02f);  // asleep
    move_pusher(1, 2);
    h.obj("Other").set_position({5.5f, 0.0f, 0.0f});
    h.frames(40, 0.02f);  // asleep again, in the pusher's way
    move_pusher(3, 8);
    EXPECT_GT(h.obj("Other").position().x, 8.0f);
}

TEST(Obstacles, ATurningPropellerSweepsTheBallAside) {
    Harness h;
    h.load(R"({"objects": [
        {"prefab": "prefabs/pieces/propeller.json", "position": [0, 0]},
        {"prefab": "prefabs/ball.json", "position": [0.6, 0.35]}
    ]})");
    h.frames(30, 0.02f);
    // Knocked by a turning blade, the ball moves off on its own; one merely pushed out of an
    // overlap would sit still beside the blade.
    EXPECT_GT(length(h.obj("ball").body()->velocity()), 0.3f);
    EXPECT_FLOAT_EQ(h.obj("Propeller").rotation(), 120.0f);
}

struct BarrierCase {
    int build_index;
    Vec2 arrival;
};

class BarrierSlide : public ::testing::TestWithParam<BarrierCase> {};

TEST_P(BarrierSlide, LevelElevenKeepsTheBarriersHeight) {
    Harness h;
    h.load(R"({"objects": [
        {"name": "Barrier", "position": [0, 1], "body": {"type": "kinematic"}, "collider": {"size": [0.3, 2]},
         "components": [{"class": "Move_Barrier", "fields": {"target": [3, 4], "speed": 5}}]}
    ]})", GetParam().build_index);
    h.frames(10);
    EXPECT_FLOAT_EQ(h.obj("Barrier").position().x, 0.0f);
    h.get<Move_Barrier>("Barrier").move_state = true;
    h.frames(120);
    EXPECT_FLOAT_EQ(h.obj("Barrier").position().x, GetParam().arrival.x);
    EXPECT_FLOAT_EQ(h.obj("Barrier").position().y, GetParam().arrival.y);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, BarrierSlide,
                         ::testing::Values(BarrierCase{13, {3.0f, 1.0f}}, BarrierCase{12, {3.0f, 4.0f}},
                                           BarrierCase{14, {3.0f, 4.0f}}),
                         [](const auto& param_info) { return "build_index_" + name_part(param_info.param.build_index); });

}  // namespace

}  // namespace marbelo
