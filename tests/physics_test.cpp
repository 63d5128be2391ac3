// Physics as the pieces rely on it: trigger and contact events to both sides, triggers that see
// colliders moved by code, axis freezes, bounds that follow the object's scale.
#include <gtest/gtest.h>

#include "harness.h"

namespace marbelo {

namespace {

/// Writes every physics event it hears into a shared journal.
class Listener : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;
    void on_trigger_enter(SceneObject& o) override { note("enter", o); }
    void on_trigger_exit(SceneObject& o) override { note("exit", o); }
    void on_contact(SceneObject& o) override { note("contact", o); }
    static ComponentType describe() { return make_type<Listener>("Listener", {}, {}); }

private:
    void note(const char* what, SceneObject& o) {
        if (journal) journal->push_back(object().name + " " + what + " " + o.name);
    }
};

struct PhysicsTest : ::testing::Test {
    Harness h;
    std::vector<std::string> journal;
    void SetUp() override {
        h.registry.add<Listener>();
        Listener::journal = &journal;
    }
    void TearDown() override { Listener::journal = nullptr; }
    int count(const std::string& s) const { return static_cast<int>(std::count(journal.begin(), journal.end(), s)); }
};

TEST_F(PhysicsTest, ABallRollingThroughATriggerEntersAndLeavesOnBothSides) {
    h.load(R"({"objects": [
        {"name": "Area", "position": [2, 0], "collider": {"size": [1, 1], "trigger": true}, "components": [{"class": "Listener"}]},
        {"name": "ball", "position": [0, 0], "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"shape": "circle", "radius": 0.2}, "components": [{"class": "Listener"}]}
    ]})");
    h.obj("ball").body()->set_velocity({4.0f, 0.0f});
    h.frames(120);
    EXPECT_EQ(count("Area enter ball"), 1);
    EXPECT_EQ(count("ball enter Area"), 1);
    EXPECT_EQ(count("Area exit ball"), 1);
    EXPECT_EQ(count("ball exit Area"), 1);
    EXPECT_EQ(count("Area contact ball"), 0);  // a trigger is not a collision
}

TEST_F(PhysicsTest, SolidCollisionIsAContactForBoth) {
    h.load(R"({"objects": [
        {"name": "Wall", "position": [1, 0], "collider": {"size": [0.2, 4]}, "components": [{"class": "Listener"}]},
        {"name": "ball", "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"shape": "circle", "radius": 0.2}, "components": [{"class": "Listener"}]}
    ]})");
    h.obj("ball").body()->set_velocity({3.0f, 0.0f});
    h.frames(60);
    EXPECT_EQ(count("Wall contact ball"), 1);
    EXPECT_EQ(count("ball contact Wall"), 1);
    EXPECT_LT(h.obj("ball").position().x, 1.0f);
}

TEST_F(PhysicsTest, ColliderMovedByCodeEntersAFixedTrigger) {
    // A moving obstacle is no dynamic body; the heart it passes must still see it.
    h.load(R"({"objects": [
        {"name": "Heart", "position": [3, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "Obstacle", "position": [0, 0], "collider": {"size": [0.5, 0.5]}, "components": [{"class": "Listener"}]},
        {"name": "Wall", "position": [3, 0.2], "collider": {"size": [2, 0.1]}}
    ]})");
    h.frames(5);
    EXPECT_TRUE(journal.empty());  // a fixed wall lying in the heart is no pickup
    h.obj("Obstacle").set_position({3.0f, 0.0f, 0.0f});
    h.frames(2);
    EXPECT_EQ(count("Heart enter Obstacle"), 1);
    EXPECT_EQ(count("Obstacle enter Heart"), 1);
    h.obj("Obstacle").set_position({6.0f, 0.0f, 0.0f});
    h.frames(2);
    EXPECT_EQ(count("Heart exit Obstacle"), 1);
}

struct PairCase {
    const char* what;
    const char* objects;  // the scene's objects; "Mover" is moved or pushed, every Listener writes
    bool by_code;         // true: Mover is put at `to`; false: its body gets velocity `to`
    Vec2 to;
    int expected_events;
};

// An object never hears of its own parts, and one trigger area never hears of another; a body
// entering an area, or a sibling piece, still counts.
const PairCase pair_cases[] = {
    {"hole sliding with its own slow-down area",
     R"({"name": "Mover", "collider": {"shape": "circle", "radius": 0.2, "trigger": true},
         "components": [{"class": "Listener"}], "children": [
         {"name": "Slow", "collider": {"shape": "circle", "radius": 0.9, "trigger": true},
          "components": [{"class": "Listener"}]}]})",
     true, {-3.0f, 0.0f}, 0},
    {"solid piece with a solid part of its own",
     R"({"name": "Mover", "collider": {"size": [0.5, 0.5]}, "components": [{"class": "Listener"}], "children": [
         {"name": "Part", "position": [0.2, 0], "collider": {"size": [0.5, 0.5]}, "components": [{"class": "Listener"}]}]})",
     true, {-3.0f, 0.0f}, 0},
    {"ball rolling with an area of its own",
     R"({"name": "Mover", "body": {"type": "dynamic", "gravity_scale": 0}, "collider": {"shape": "circle", "radius": 0.2},
         "components": [{"class": "Listener"}], "children": [
         {"name": "Aura", "collider": {"shape": "circle", "radius": 0.6, "trigger": true}, "components": [{"class": "Listener"}]}]})",
     false, {3.0f, 0.0f}, 0},
    {"star flying across the hole",
     R"({"name": "Hole", "position": [2, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "Mover", "collider": {"shape": "circle", "radius": 0.3, "trigger": true}, "components": [{"class": "Listener"}]})",
     true, {2.0f, 0.0f}, 0},
    {"dynamic area rolling through a fixed area",
     R"({"name": "Hole", "position": [2, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "Mover", "body": {"type": "dynamic", "gravity_scale": 0},
         "collider": {"shape": "circle", "radius": 0.3, "trigger": true}, "components": [{"class": "Listener"}]})",
     false, {4.0f, 0.0f}, 0},
    {"sibling piece of one group entering its neighbour's area",
     R"({"name": "Group", "children": [
         {"name": "Key", "position": [2, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
          "components": [{"class": "Listener"}]},
         {"name": "Mover", "collider": {"size": [0.5, 0.5]}, "components": [{"class": "Listener"}]}]})",
     true, {2.0f, 0.0f}, 2},
    {"obstacle gliding into a star, far from where it started",
     R"({"name": "Star", "position": [3, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "Mover", "body": {"type": "kinematic"}, "collider": {"size": [0.5, 0.5]},
         "components": [{"class": "Listener"}]})",
     false, {4.0f, 0.0f}, 2},
    {"obstacle put into an area that slides itself",
     R"({"name": "Hole", "position": [2, 0], "body": {"type": "kinematic"},
         "collider": {"shape": "circle", "radius": 0.3, "trigger": true}, "components": [{"class": "Listener"}]},
        {"name": "Mover", "collider": {"size": [0.5, 0.5]}, "components": [{"class": "Listener"}]})",
     true, {2.0f, 0.0f}, 2},
    {"ball rolling into a star",
     R"({"name": "Star", "position": [2, 0], "collider": {"shape": "circle", "radius": 0.3, "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "Mover", "body": {"type": "dynamic", "gravity_scale": 0}, "collider": {"shape": "circle", "radius": 0.2},
         "components": [{"class": "Listener"}]})",
     false, {4.0f, 0.0f}, 2},
};

TEST_F(PhysicsTest, OnlyBodiesOfOtherObjectsEnterAreas) {
    for (const PairCase& c : pair_cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        h.load(std::string(R"({"objects": [)") + c.objects + "]}");
        h.frames(2);
        SceneObject& mover = h.obj("Mover");
        if (c.by_code) {
            mover.set_position({c.to.x, c.to.y, 0.0f});
        } else {
            mover.body()->set_velocity(c.to);
        }
        h.frames(40);
        int enters = 0;
        for (auto& line : journal) enters += line.find(" exit ") == std::string::npos;
        EXPECT_EQ(enters, c.expected_events) << (journal.empty() ? "" : journal.front());
    }
}

TEST_F(PhysicsTest, FrozenAxesStayPutUnderForceButCodeStillMovesThem) {
    h.load(R"({"objects": [
        {"name": "ball", "position": [1, 1], "body": {"type": "dynamic", "gravity_scale": 1},
         "collider": {"shape": "circle", "radius": 0.2}}
    ]})");
    Body* body = h.obj("ball").body();
    body->set_constraints({true, true, false});
    body->set_velocity({5.0f, 5.0f});
    for (int i = 0; i < 30; ++i) {
        body->add_force({10.0f, 0.0f});
        h.frames(1);
    }
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, 1.0f);
    EXPECT_FLOAT_EQ(h.obj("ball").position().y, 1.0f);
    h.obj("ball").set_position({-2.0f, 0.5f, 0.0f});  // the caught ball lands on the hole
    h.frames(10);
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, -2.0f);
    body->set_constraints({true, false, false});  // x only: gravity pulls it down
    h.frames(30);
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, -2.0f);
    EXPECT_LT(h.obj("ball").position().y, 0.0f);
}

struct PushFrame {
    float dt;
    float time_scale;
    float steps;  // fixed steps in the pushed frame
};

TEST_F(PhysicsTest, APushActsOnEveryStepOfTheNextFrameAndThenIsGone) {
    // However many steps a frame holds (a long frame, a fast time scale), each step gets the
    // push once, and none after the frame.
    for (PushFrame c : {PushFrame{0.02f, 1.0f, 1.0f}, PushFrame{0.2f, 1.0f, 10.0f}, PushFrame{0.3f, 2.0f, 30.0f}}) {
        SCOPED_TRACE(c.steps);
        h.load(R"({"objects": [{"name": "ball", "body": {"type": "dynamic", "gravity_scale": 0},
                                "collider": {"shape": "circle", "radius": 0.2}}]})");
        Body* body = h.obj("ball").body();
        h.frames(1, 0.02f);
        body->add_force({1.0f, 0.0f});
        h.game->set_time_scale(c.time_scale);
        h.frames(1, c.dt);
        float pushed = body->velocity().x;
        h.game->set_time_scale(1.0f);
        h.frames(30, 0.02f);
        EXPECT_FLOAT_EQ(body->velocity().x, pushed);
        float mass = 3.14159265f * 0.2f * 0.2f;  // density 1
        EXPECT_NEAR(pushed, c.steps * PhysicsWorld::fixed_step / mass, 0.06f * c.steps * PhysicsWorld::fixed_step / mass);
    }
}

TEST_F(PhysicsTest, BoundsFollowTheObjectsScale) {
    h.load(R"({"objects": [{"name": "Box", "position": [1, 2], "collider": {"size": [2, 1]}}]})");
    Bounds b = h.game->bounds(h.obj("Box"));
    EXPECT_NEAR(b.size().x, 2.0f, 0.02f);
    EXPECT_NEAR(b.size().y, 1.0f, 0.02f);
    EXPECT_NEAR(b.min.x, 0.0f, 0.02f);
    h.obj("Box").set_local_scale({0.5f, 0.5f, 1.0f});
    b = h.game->bounds(h.obj("Box"));
    EXPECT_NEAR(b.size().x, 1.0f, 0.02f);
    EXPECT_NEAR(b.size().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, HiddenObjectsTakeNoPartAndNoSimulationRunsWhilePaused) {
    h.load(R"({"objects": [
        {"name": "Area", "position": [1, 0], "active": false, "collider": {"size": [1, 1], "trigger": true},
         "components": [{"class": "Listener"}]},
        {"name": "ball", "body": {"type": "dynamic", "gravity_scale": 0}, "collider": {"shape": "circle", "radius": 0.2}}
    ]})");
    h.obj("ball").body()->set_velocity({3.0f, 0.0f});
    h.game->set_time_scale(0.0f);
    h.frames(60);
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, 0.0f);
    h.game->set_time_scale(1.0f);
    h.frames(60);
    EXPECT_GT(h.obj("ball").position().x, 2.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, PiecesTurnedWhilePausedTakeTheirShapeAlong) {
    // A propeller keeps turning on a paused game; its blade must be where it is drawn.
    h.load(R"({"objects": [{"name": "Blade", "body": {"type": "kinematic"}, "collider": {"size": [2, 0.2]}}]})");
    h.game->set_time_scale(0.0f);
    h.frames(1);
    h.obj("Blade").set_rotation(90.0f);
    h.frames(1);
    Bounds b = h.game->bounds(h.obj("Blade"));
    EXPECT_NEAR(b.size().y, 2.0f, 0.05f);
    EXPECT_NEAR(b.size().x, 0.2f, 0.05f);
}

TEST_F(PhysicsTest, AddingABodyMakesAFixedPieceFall) {
    h.load(R"({"objects": [{"name": "Piece", "position": [0, 0], "collider": {"size": [0.5, 0.5]}}]})");
    h.frames(10);
    EXPECT_FLOAT_EQ(h.obj("Piece").position().y, 0.0f);
    h.game->add_body(h.obj("Piece"), BodyType::Dynamic);
    h.frames(30);
    EXPECT_LT(h.obj("Piece").position().y, -0.5f);
}

TEST_F(PhysicsTest, TapsPickTheShapeUnderThePoint) {
    h.load(R"({"objects": [{"name": "Barrier", "position": [2, 2], "collider": {"size": [1, 1]}}]})");
    EXPECT_EQ(h.game->physics().pick({2.3f, 1.8f}), &h.obj("Barrier"));
    EXPECT_EQ(h.game->physics().pick({0.0f, 0.0f}), nullptr);
}

}  // namespace

}  // namespace marbelo
