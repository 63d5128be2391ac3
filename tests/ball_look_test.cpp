// The ball's rolling look: its marks travel over the sphere the way a rolling marble's would,
// hide on its far side, and its shine and shadow stay upright whatever the body's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ball/rolling_look.h"
#include "harness.h"

namespace marbelo {

namespace {

// A bare ball whose look has one mark on top (facing the camera) and one underneath.
const char* look_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera"},
    {"name": "ball", "tag": "Player", "scale": [0.4, 0.4], "position": [0, 0],
     "body": {"type": "dynamic", "gravity_scale": 0},
     "collider": {"shape": "circle", "radius": 0.5},
     "sprite": {"shape": "circle"},
     "components": [{"class": "Rolling_Look", "fields": {"marks": ["ball/Top", "ball/Bottom"], "shine": "ball/Shine", "shadow": "ball/Shadow"}}],
     "children": [
       {"name": "Top", "position": [0, 0, 1], "scale": [0.2, 0.2], "sprite": {"shape": "circle"}},
       {"name": "Bottom", "position": [0, 0, -1], "scale": [0.2, 0.2], "sprite": {"shape": "circle"}},
       {"name": "Shine", "position": [-0.2, 0.2], "sprite": {"shape": "circle"}},
       {"name": "Shadow", "position": [0.25, -0.3], "sprite": {"shape": "circle"}}
     ]}
]})";

struct RollCase {
    const char* name;
    Vec2 moved;    // world units the ball travels
    Vec2 top_dir;  // where the top mark goes on screen
};

class RollingLook : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollingLook, TheTopMarkGoesTheWayTheBallTravels) {
    const RollCase& c = GetParam();
    Harness h;
    h.load(look_scene);
    h.frames(1);
    auto& look = h.get<Rolling_Look>("ball");
    // A quarter of a turn's travel (radius 0.2): the top mark comes down to the rim.
    float quarter = 0.2f * 3.14159265f / 2.0f;
    look.roll({c.moved.x * quarter * 0.5f, c.moved.y * quarter * 0.5f}, 0.0f, 0.2f);
    Vec3 d = look.mark_direction(0);
    EXPECT_NEAR(d.x, c.top_dir.x * 0.70711f, 1e-3);
    EXPECT_NEAR(d.y, c.top_dir.y * 0.70711f, 1e-3);
    EXPECT_NEAR(d.z, 0.70711f, 1e-3);
    // The mark underneath comes up on the other side.
    Vec3 b = look.mark_direction(1);
    EXPECT_NEAR(b.x, -d.x, 1e-3);
    EXPECT_NEAR(b.y, -d.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RollingLook,
                         ::testing::Values(RollCase{"right", {1, 0}, {1, 0}}, RollCase{"left", {-1, 0}, {-1, 0}},
                                           RollCase{"up", {0, 1}, {0, 1}}, RollCase{"down", {0, -1}, {0, -1}}),
                         [](const ::testing::TestParamInfo<RollCase>& p) { return std::string(p.param.name); });

TEST(RollingLookScene, MarksOnTheFarSideAreNotDrawnAndComeBackWhenTheyRollIntoView) {
    Harness h;
    h.load(look_scene);
    h.frames(1);
    EXPECT_TRUE(h.obj("ball/Top").sprite->enabled);
    EXPECT_FALSE(h.obj("ball/Bottom").sprite->enabled);
    // Rolling right at 2 units a second: after half a turn (0.63 units) the two have swapped.
    h.obj("ball").body()->set_velocity({2.0f, 0.0f});
    for (int i = 0; i < 19; ++i) h.frames(1);
    EXPECT_FALSE(h.obj("ball/Top").sprite->enabled);
    EXPECT_TRUE(h.obj("ball/Bottom").sprite->enabled);
}

TEST(RollingLookScene, TheShineAndTheShadowStayUprightWhenTheBodyTurns) {
    Harness h;
    h.load(look_scene);
    h.frames(1);
    h.obj("ball").set_rotation(90.0f);
    h.frames(1);
    struct Part {
        const char* path;
        Vec2 offset;  // its scene offset, in the ball's units
    };
    for (const Part& p : {Part{"ball/Shine", {-0.2f, 0.2f}}, Part{"ball/Shadow", {0.25f, -0.3f}}}) {
        SceneObject& part = h.obj(p.path);
        EXPECT_NEAR(part.world_rotation(), 0.0f, 1e-3) << p.path;
        Vec2 offset = xy(part.position()) - xy(h.obj("ball").position());
        EXPECT_NEAR(offset.x, p.offset.x * 0.4f, 1e-3) << p.path;
        EXPECT_NEAR(offset.y, p.offset.y * 0.4f, 1e-3) << p.path;
    }
}

// A ball with marks all round it, more than a group of four on the near side and some on the
// far side, so that each near mark's angle has to be matched back to its own mark.
const char* many_marks_scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera"},
    {"name": "ball", "tag": "Player", "scale": [0.4, 0.4], "position": [1, 2],
     "body": {"type": "dynamic", "gravity_scale": 0},
     "collider": {"shape": "circle", "radius": 0.5},
     "sprite": {"shape": "circle"},
     "components": [{"class": "Rolling_Look", "fields": {"marks": ["ball/M0", "ball/M1", "ball/M2", "ball/M3",
        "ball/M4", "ball/M5", "ball/M6", "ball/M7", "ball/M8"]}}],
     "children": [
       {"name": "M0", "position": [0.3, 0.1, 0.9], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M1", "position": [-0.5, 0.4, 0.7], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M2", "position": [0.2, -0.8, 0.5], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M3", "position": [0, 0, -1], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M4", "position": [-0.6, -0.6, 0.4], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M5", "position": [0.9, 0.2, -0.3], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M6", "position": [0.7, 0.6, 0.3], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M7", "position": [-0.1, 0.9, 0.4], "scale": [0.1, 0.1], "sprite": {"shape": "box"}},
       {"name": "M8", "position": [-0.9, 0.1, 0.3], "scale": [0.1, 0.1], "sprite": {"shape": "box"}}
     ]}
]})";

TEST(RollingLookScene, EachShownMarkPointsAwayFromTheCentreWhereverTheBallRolledAndTurned) {
    Harness h;
    h.load(many_marks_scene);
    h.frames(1);
    SceneObject& ball = h.obj("ball");
    ball.body()->set_velocity({1.5f, -0.7f});
    ball.set_rotation(30.0f);
    for (int frame = 0; frame < 40; ++frame) {
        h.frames(1);
        int shown = 0;
        for (int m = 0; m < 9; ++m) {
            SceneObject& mark = h.obj("ball/M" + std::to_string(m));
            if (!mark.sprite->enabled) continue;
            ++shown;
            // Its turn on screen is the angle of its place seen from the ball's centre.
            Vec2 from_centre = xy(mark.position()) - xy(ball.position());
            float want = std::atan2(from_centre.y, from_centre.x) * 180.0f / 3.14159265f;
            float off = std::remainder(mark.world_rotation() - want, 360.0f);
            EXPECT_NEAR(off, 0.0f, 0.01f) << "mark " << m << ", frame " << frame;
        }
        EXPECT_GT(shown, 0) << "frame " << frame;
    }
}

}  // namespace

}  // namespace marbelo
