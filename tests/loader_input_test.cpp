// Scene files that once stopped the game: wrong JSON types, odd prefab paths, and values Box2D
// cannot take. Each is refused with one line, by `check` and `open` alike, and nothing aborts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/scene/build_list.h"
#include "engine/scene/scene_loader.h"
#include "harness.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

/// A throw-away assets folder: a scene, the prefabs it names, and a folder where a file should be.
struct ScratchAssets {
    fs::path dir;

    ScratchAssets() {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("marbelo-loader-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir / "prefabs" / "folder.json");
        write("prefabs/own_name.json", R"({"name": 3})");
        write("build.json", R"({"scenes": [{"name": "Scene", "file": "scene.json"}]})");
    }
    ~ScratchAssets() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
};

/// The lines `check` gives for a scene (it runs the loader alone) and those `open` gives.
struct Verdicts {
    std::vector<std::string> check;
    std::vector<std::string> open;
};

Verdicts judge(const std::string& scene) {
    ScratchAssets assets;
    assets.write("scene.json", scene);
    Harness h(assets.dir.string());
    Verdicts v;
    LoadedScene loaded;
    load_scene_file(*h.game, h.registry, assets.dir, "scene.json", loaded, v.check);
    h.game->open_now(0, v.open);
    h.frames(3);  // a refused scene leaves nothing that could abort later either
    return v;
}

struct Refused {
    const char* name;
    std::string scene;
    std::string line;  // the exact error line
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RefusedScenes : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedScenes, GiveOneLineInCheckAndOpenAlike) {
    Verdicts v = judge(GetParam().scene);
    ASSERT_EQ(v.check.size(), 1u) << ::testing::PrintToString(v.check);
    EXPECT_EQ(v.check[0], GetParam().line);
    EXPECT_EQ(v.open, v.check);
}

std::string one(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

const std::string long_name(300, 'p');

INSTANTIATE_TEST_SUITE_P(
    WrongTypes, RefusedScenes,
    ::testing::Values(
        Refused{"prefab_instance_name", one(R"({"prefab": "prefabs/walled_box.json", "name": 3})"),
                "scene.json: (prefab): name: expected a string"},
        Refused{"prefab_own_name", one(R"({"prefab": "prefabs/own_name.json"})"),
                "prefabs/own_name.json: Prefab: name: expected a string"},
        Refused{"collider_shape", one(R"({"name": "Wall", "collider": {"shape": 3}})"),
                R"(scene.json: Wall: collider: shape: expected "box", "circle" or "polygon")"},
        Refused{"sprite_shape", one(R"({"name": "Wall", "sprite": {"shape": ["box"]}})"),
                "scene.json: Wall: sprite: shape: expected a shape name"},
        Refused{"text_align", one(R"({"name": "Label", "text": {"text": "Hi", "align": 1}})"),
                "scene.json: Label: text: align: expected left, center or right"},
        Refused{"track_property",
                one(R"({"name": "A", "animator": {"states": {"s": {"tracks": [{"property": 5, "keys": [[0, 1]]}]}}}})"),
                "scene.json: A: animator.states.s: tracks: property: expected a string"},
        Refused{"position_z", one(R"({"name": "A", "position": [0, 0, "z"]})"),
                "scene.json: A: position: expected [x, y] or [x, y, z]"},
        Refused{"scale_z", one(R"({"name": "A", "scale": [1, 1, null]})"),
                "scene.json: A: scale: expected [x, y] or [x, y, z]"}),
    [](const ::testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PrefabPaths, RefusedScenes,
    ::testing::Values(Refused{"empty", one(R"({"prefab": "", "name": "P"})"), "scene.json: P: prefab: expected a file name"},
                      Refused{"folder", one(R"({"prefab": "prefabs", "name": "P"})"),
                              "scene.json: P: prefab prefabs: missing or not a JSON object"},
                      Refused{"folder_named_json", one(R"({"prefab": "prefabs/folder.json", "name": "P"})"),
                              "scene.json: P: prefab prefabs/folder.json: missing or not a JSON object"},
                      Refused{"name_too_long", one(R"({"prefab": ")" + long_name + R"(", "name": "P"})"),
                              "scene.json: P: prefab " + long_name + ": missing or not a JSON object"}),
    [](const ::testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BeyondThePhysics, RefusedScenes,
    ::testing::Values(
        Refused{"position_beyond_float", one(R"({"name": "Wall", "position": [0, -1e308], "collider": {}})"),
                "scene.json: Wall: position: -1e+308 is out of range"},
        Refused{"position_far_away", one(R"({"name": "Wall", "position": [0, -1e38], "collider": {}})"),
                "scene.json: Wall: world position: -1e+38 is outside -100000..100000"},
        Refused{"huge_scale", one(R"({"name": "Wall", "scale": [1e30, 1e30], "collider": {}})"),
                "scene.json: Wall: world scale: 1e+30 is outside -10000..10000"},
        Refused{"scale_grown_by_parents",
                one(R"({"name": "Big", "scale": [200, 200], "children": [
                        {"name": "Wall", "scale": [100, 1], "body": {}, "collider": {}}]})"),
                "scene.json: Big/Wall: world scale: 20000 is outside -10000..10000"},
        Refused{"shape_grown_by_scale", one(R"({"name": "Wall", "scale": [100, 1], "collider": {"size": [1000, 1]}})"),
                "scene.json: Wall: collider size: 100000 is outside 0..10000"},
        Refused{"negative_density", one(R"({"name": "Wall", "collider": {"density": -1}})"),
                "scene.json: Wall: collider density: -1 is outside 0..1000000"},
        Refused{"negative_damping", one(R"({"name": "Ball", "body": {"linear_damping": -2}})"),
                "scene.json: Ball: body linear_damping: -2 is outside 0..10000"},
        Refused{"field_beyond_float",
                one(R"({"name": "B", "components": [{"class": "Ball_Movement", "fields": {"speed": 1e39}}]})"),
                "scene.json: B: Ball_Movement.speed: 1e+39 is out of range for float"},
        Refused{"int_field_beyond_int32",
                one(R"({"name": "L", "components": [{"class": "Level_Manager", "fields": {"food_num": 3000000000}}]})"),
                "scene.json: L: Level_Manager.food_num: 3000000000 is out of range for int"}),
    [](const ::testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

TEST(LoaderInput, FarAwayObjectsWithoutPhysicsAreOnlyDrawn) {
    // Only what reaches the physics is bounded: a backdrop far off-screen is the designer's business.
    Verdicts v = judge(one(R"({"name": "Backdrop", "position": [1e20, 0], "sprite": {}})"));
    EXPECT_TRUE(v.check.empty()) << ::testing::PrintToString(v.check);
    EXPECT_TRUE(v.open.empty());
}

TEST(LoaderInput, ABuildListThatIsAFolderIsRefused) {
    ScratchAssets assets;
    fs::remove(assets.dir / "build.json");
    fs::create_directory(assets.dir / "build.json");
    std::string error;
    EXPECT_FALSE(BuildList::load(assets.dir, error));
    EXPECT_EQ(error, (assets.dir / "build.json").string() + ": cannot open the build list (a folder, not a regular file)");
}

TEST(LoaderInput, ComponentCodeCannotPushThePhysicsOverTheEdge) {
    // Values the loader refuses can still come from code at run time; the physics clamps them.
    Harness h;
    h.load(one(R"({"name": "Ball", "body": {}, "collider": {"shape": "circle"}})"));
    SceneObject& ball = h.obj("Ball");
    h.frames(1);
    float inf = std::numeric_limits<float>::infinity();
    ball.set_local_scale({1e30f, 1e30f, 1.0f});
    ball.set_position({std::nanf(""), -inf, 0.0f});
    ball.set_rotation(inf);
    ball.body()->set_velocity({inf, -inf});
    ball.body()->add_force({3e38f, std::nanf("")});
    h.frames(10);
    EXPECT_TRUE(std::isfinite(ball.position().x) && std::isfinite(ball.position().y));
    EXPECT_TRUE(std::isfinite(ball.body()->velocity().x) && std::isfinite(ball.body()->velocity().y));
}

}  // namespace

}  // namespace marbelo
