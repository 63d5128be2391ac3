// Scene files: what the loader builds, and the one-line errors it gives for a designer's mistakes.
#include <gtest/gtest.h>

#include "ball/ball_movement.h"
#include "harness.h"

namespace marbelo {

namespace {

TEST(Loader, BuildsObjectsFieldsPrefabsAndOverrides) {
    Harness h;
    h.load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "camera": {"half_height": 5}},
        {"prefab": "prefabs/ball.json", "position": [1.5, -2], "set": {"Ball_Movement.maxspeed": 3.25}},
        {"name": "Canvas", "children": [{"name": "Label", "active": false, "text": "EĞİM"}]}
    ]})");
    SceneObject& ball = h.obj("ball");
    EXPECT_EQ(ball.tag, "Player");
    EXPECT_FLOAT_EQ(ball.position().x, 1.5f);
    EXPECT_FLOAT_EQ(ball.get<Ball_Movement>()->maxspeed, 3.25f);
    EXPECT_GT(ball.get<Ball_Movement>()->speed, 0.0f);  // the prefab's own value stays
    ASSERT_NE(ball.body(), nullptr);
    EXPECT_EQ(ball.body()->type(), BodyType::Dynamic);
    EXPECT_EQ(ball.child(1)->name, "Infinity_effect");
    EXPECT_EQ(h.obj("Canvas/Label").text->text, "EĞİM");
    EXPECT_FALSE(h.obj("Canvas/Label").active_self());
}

struct BadScene {
    const char* name;
    const char* scene;
    const char* line;  // the exact error line
};

class LoaderErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(LoaderErrors, GiveOneLineNamingFileObjectAndField) {
    Harness h;
    auto errors = h.load_errors(GetParam().scene);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadScene{"wrong_type",
                 R"({"objects": [{"name": "Ball", "components": [{"class": "Ball_Movement", "fields": {"speed": "fast"}}]}]})",
                 "test.json: Ball: Ball_Movement.speed: expected float"},
        BadScene{"int_for_bool",
                 R"({"objects": [{"name": "Ball", "components": [{"class": "Ball_Movement", "fields": {"scale_state": 1}}]}]})",
                 "test.json: Ball: Ball_Movement.scale_state: expected bool"},
        BadScene{"unknown_class",
                 R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Ball_Movment"}]}]}]})",
                 "test.json: A/B: Ball_Movment: unknown component class"},
        BadScene{"unknown_field",
                 R"({"objects": [{"name": "Ball", "components": [{"class": "Ball_Movement", "fields": {"sped": 1.0}}]}]})",
                 "test.json: Ball: Ball_Movement.sped: unknown field"},
        BadScene{"run_time_state",
                 R"({"objects": [{"name": "Ball", "components": [{"class": "Ball_Movement", "fields": {"gyro_mode": 30}}]}]})",
                 "test.json: Ball: Ball_Movement.gyro_mode: run-time state, not level data"},
        BadScene{"unknown_operation",
                 R"({"objects": [{"name": "Play", "button": {"on_click": [{"target": "Nowhere", "class": "Ball_Movement", "operation": "x"}]}}]})",
                 "test.json: Play: button.on_click: Ball_Movement.x: unknown operation"},
        BadScene{"unknown_property",
                 R"({"objects": [{"name": "Wall", "colider": {"size": [1, 1]}}]})",
                 "test.json: Wall: unknown property \"colider\""},
        BadScene{"missing_prefab",
                 R"({"objects": [{"prefab": "prefabs/none.json", "name": "X"}]})",
                 "test.json: X: prefab prefabs/none.json: missing or not a JSON object"},
        BadScene{"object_binding_needs_a_flag",
                 R"({"objects": [{"name": "Panel"}, {"name": "Pause", "button": {"on_click": [{"target": "Panel", "class": "GameObject", "operation": "SetActive"}]}}]})",
                 "test.json: Pause: button.on_click: GameObject: the only operation is SetActive with true or false"},
        BadScene{"not_json", R"({"objects": [)", "test.json: (scene): not valid JSON"}),
    [](const ::testing::TestParamInfo<BadScene>& p) { return std::string(p.param.name); });

TEST(Loader, DanglingReferenceNamesThePathItCouldNotFind) {
    // A reference field of a registered component, written as a path that leads nowhere.
    Harness h;
    struct Holder : Component {
        ObjectRef target;
        static ComponentType describe() { return make_type<Holder>("Holder", {field("target", &Holder::target)}, {}); }
    };
    h.registry.add<Holder>();
    auto errors = h.load_errors(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Panel"}]},
        {"name": "Manager", "components": [{"class": "Holder", "fields": {"target": "Canvas/Panle"}}]}
    ]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test.json: Manager: Holder.target: no object at \"Canvas/Panle\"");
}

TEST(Loader, ARefusedSceneLeavesTheCurrentSceneInPlace) {
    Harness h;
    h.load(R"({"objects": [{"name": "Kept"}]})");
    EXPECT_FALSE(h.load_errors(R"({"objects": [{"name": 3}]})").empty());
    EXPECT_NE(h.game->find("Kept"), nullptr);
}

}  // namespace

}  // namespace marbelo
