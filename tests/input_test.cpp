// The player's devices as the game reads them: keyboard axes with their smoothing, the stick,
// the accelerometer in g for the landscape screen, the device type, and taps on collision
// shapes through the real input path (SDL events into the front end).
#include "economy/powers_management.h"
#include "front/input_mapping.h"
#include "front_harness.h"

namespace marbelo {

namespace {

constexpr float g = 9.80665f;

TEST(Accelerometer, KnownPosesReadAsTheComponentsExpect) {
    struct Pose {
        const char* name;
        float sdl[3];  // m/s², the portrait phone's axes, +9.81 away from the earth
        Landscape landscape;
        Vec3 expected;  // g along the landscape screen
    };
    const float s30 = g * 0.5f, c30 = g * 0.8660254f;
    const Pose poses[] = {
        {"lying flat, screen up", {0, 0, g}, Landscape::RightSideUp, {0, 0, -1}},
        {"lying flat, screen down", {0, 0, -g}, Landscape::RightSideUp, {0, 0, 1}},
        {"held upright in landscape", {g, 0, 0}, Landscape::RightSideUp, {0, -1, 0}},
        {"right edge tipped down 30 degrees", {0, s30, c30}, Landscape::RightSideUp, {0.5f, 0, -0.8660254f}},
        {"far edge tipped down 30 degrees", {-s30, 0, c30}, Landscape::RightSideUp, {0, 0.5f, -0.8660254f}},
        {"flipped landscape, held upright", {-g, 0, 0}, Landscape::LeftSideUp, {0, -1, 0}},
        {"flipped landscape, right edge down", {0, -s30, c30}, Landscape::LeftSideUp, {0.5f, 0, -0.8660254f}},
    };
    for (const Pose& p : poses) {
        Vec3 a = accelerometer_to_g(p.sdl, p.landscape);
        EXPECT_NEAR(a.x, p.expected.x, 1e-5f) << p.name;
        EXPECT_NEAR(a.y, p.expected.y, 1e-5f) << p.name;
        EXPECT_NEAR(a.z, p.expected.z, 1e-5f) << p.name;
    }
}

TEST(KeyboardAxis, MovesAtThreePerSecondFallsBackAndSnapsOnReversal) {
    struct Step {
        int direction;
        float dt;
        float expected;
    };
    const Step steps[] = {
        {+1, 0.1f, 0.3f},   // toward the pressed side at 3 per second
        {+1, 0.1f, 0.6f},
        {+1, 0.5f, 1.0f},   // never past 1
        {0, 0.1f, 0.7f},    // released: back toward 0 at 3 per second
        {-1, 0.1f, -0.3f},  // reversal: through zero at once, then on
        {-1, 1.0f, -1.0f},
        {0, 1.0f, 0.0f},    // rests at 0, not beyond
        {0, 0.1f, 0.0f},
    };
    SmoothedAxis axis;
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_NEAR(axis.update(steps[i].direction, steps[i].dt), steps[i].expected, 1e-5f) << "step " << i;
}

TEST(Stick, HasADeadZoneAndReachesTheEnds) {
    EXPECT_EQ(stick_value(0), 0.0f);
    EXPECT_EQ(stick_value(5000), 0.0f);  // resting sticks drift a little
    EXPECT_FLOAT_EQ(stick_value(32767), 1.0f);
    EXPECT_FLOAT_EQ(stick_value(-32768), -1.0f);
    EXPECT_GT(stick_value(16000), 0.3f);
}

struct FrontInputTest : ::testing::Test {
    FrontHarness h;
    void open(const std::string& scene, FrontOptions options = {}) {
        h.load(scene);
        h.open_window(options);
    }
};

const char* tap_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {"half_height": 5}},
  {"name": "Barrier", "position": [4, 0], "collider": {"size": [1, 2]}, "sprite": {"size": [1, 2]},
   "components": [{"class": "Tap_Counter"}]},
  {"name": "Covered", "position": [-4, 0], "collider": {"size": [1, 2]}, "sprite": {"size": [1, 2]},
   "components": [{"class": "Tap_Counter"}]},
  {"name": "Hidden", "active": false, "position": [0, 3], "collider": {"size": [1, 1]},
   "components": [{"class": "Tap_Counter"}]},
  {"name": "Canvas", "children": [
    {"name": "Panel", "position": [-480, 0], "sprite": {"size": [300, 400], "color": [0, 0, 0, 0.5]}}
  ]}
]})";

/// A stand-in for a destroyable barrier: counts the taps that reach its tap step.
class Tap_Counter : public Component {
public:
    int32_t taps = 0;
    void on_tap() override { ++taps; }
    static ComponentType describe() { return make_type<Tap_Counter>("Tap_Counter", {field("taps", &Tap_Counter::taps)}, {}); }
};

TEST_F(FrontInputTest, TapsReachTheTapStepOfTheShapeUnderThePointerUnlessTheCanvasCoversIt) {
    h.registry.add<Tap_Counter>();
    // A click, and a finger's tap as SDL delivers it with its mouse copy: the piece is tapped once.
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        h.front.reset();
        open(tap_scene);
        h.step();
        auto taps = [&](const char* name) { return h.obj(name).get<Tap_Counter>()->taps; };
        auto press = [&](Vec2 p) { finger ? h.tap(p) : h.click(p); };

        press(h.on_screen(h.obj("Barrier")));
        EXPECT_EQ(taps("Barrier"), 1);
        press(h.on_screen(h.obj("Barrier")) + Vec2{0.0f, 60.0f});  // within its 2-unit height
        EXPECT_EQ(taps("Barrier"), 2);
        press(h.on_screen(h.obj("Barrier")) + Vec2{80.0f, 0.0f});  // beside it
        EXPECT_EQ(taps("Barrier"), 2);

        press(h.on_screen(h.obj("Covered")));  // the panel above takes the click
        EXPECT_EQ(taps("Covered"), 0);
        h.obj("Canvas/Panel").set_active(false);
        press(h.on_screen(h.obj("Covered")));
        EXPECT_EQ(taps("Covered"), 1);

        press(h.front->current_view().world_to_screen({0.0f, 3.0f}));  // a hidden object is not there
        EXPECT_EQ(taps("Hidden"), 0);
    }
}

TEST_F(FrontInputTest, AClickOnADestroyableBarrierWithABombArmedBlowsItAway) {
    open(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "camera": {"half_height": 5},
       "components": [{"class": "Powers_Management"}]},
      {"name": "Powder", "sprite": {"enabled": false}},
      {"name": "Barrier", "position": [2, 0], "collider": {"size": [1, 2]}, "sprite": {"size": [1, 2]},
       "components": [{"class": "Destroyable_barrier"}]}
    ]})");
    h.step(2);
    Vec2 at = h.on_screen(h.obj("Barrier"));
    h.click(at);  // no bomb armed: the tap does nothing
    ASSERT_NE(h.game->find_any("Barrier"), nullptr);

    auto* powers = h.obj("Main Camera").get<Powers_Management>();
    ASSERT_NE(powers, nullptr);
    powers->wall_state = true;
    h.click(at);
    h.step();
    EXPECT_EQ(h.game->find_any("Barrier"), nullptr);
    EXPECT_FALSE(powers->wall_state);
    EXPECT_TRUE(h.obj("Powder").sprite->enabled);  // the dust shows where the barrier stood
    EXPECT_FLOAT_EQ(h.obj("Powder").position().x, 2.0f);
}

TEST_F(FrontInputTest, ArrowsAndWasdDriveTheAxesThroughTheWindow) {
    open(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "camera": {}}]})");
    h.push_key(SDL_SCANCODE_RIGHT, true);
    h.step(6);  // 0.1 s
    EXPECT_NEAR(h.input().horizontal, 0.3f, 1e-4f);
    h.push_key(SDL_SCANCODE_RIGHT, false);
    h.push_key(SDL_SCANCODE_A, true);  // reversal with the other key set
    h.step();
    EXPECT_NEAR(h.input().horizontal, -0.05f, 1e-4f);
    h.push_key(SDL_SCANCODE_A, false);
    h.push_key(SDL_SCANCODE_W, true);
    h.step(60);
    EXPECT_FLOAT_EQ(h.input().vertical, 1.0f);
    h.push_key(SDL_SCANCODE_S, true);  // both held: back toward rest
    h.step(6);
    EXPECT_NEAR(h.input().vertical, 0.7f, 1e-4f);
    EXPECT_EQ(h.input().device, DeviceType::Desktop);  // the dummy driver has no accelerometer
}

TEST_F(FrontInputTest, TheStickDrivesTheAxesLikeTheKeys) {
    open(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "camera": {}}]})");
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32767;  // pushed up
    SDL_PushEvent(&e);
    h.step();
    EXPECT_FLOAT_EQ(h.input().vertical, 1.0f);
    EXPECT_EQ(h.input().horizontal, 0.0f);
}

TEST_F(FrontInputTest, DeviceTypeAndMouseTilt) {
    FrontOptions handheld;
    handheld.handheld = true;
    open(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "camera": {}}]})", handheld);
    h.step();
    EXPECT_EQ(h.input().device, DeviceType::Handheld);
    EXPECT_EQ(h.input().acceleration, (Vec3{0.0f, 0.0f, -1.0f}));  // no sensor: lying flat

    h.front.reset();
    FrontOptions tilt;
    tilt.tilt_mouse = true;
    h.open_window(tilt);
    h.push_mouse(SDL_MOUSEMOTION, {1280.0f * 0.75f, 360.0f});  // half way to the right edge
    h.step();
    EXPECT_EQ(h.input().device, DeviceType::Handheld);
    EXPECT_NEAR(h.input().acceleration.x, 0.5f, 1e-3f);
    EXPECT_NEAR(h.input().acceleration.y, 0.0f, 1e-3f);
    EXPECT_NEAR(h.input().acceleration.z, -0.8660254f, 1e-3f);
}

}  // namespace

}  // namespace marbelo
