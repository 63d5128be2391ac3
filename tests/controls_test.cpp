// The player's controls beyond the mouse: the menus' focus and the keys that move it, the
// rebindable keys, and the tilt's neutral pose, sensitivity and dead zone.
#include <gtest/gtest.h>

#include "core/key_bindings.h"
#include "core/keys.h"
#include "core/tilt_tuning.h"
#include "front/player_controls.h"
#include "engine/store/sqlite_store.h"
#include "harness.h"

#include <unistd.h>

#include <filesystem>
#include "case_names.h"

namespace marbelo {

namespace {

// Six buttons in two rows, a toggle and a dropdown under them, and a panel (hidden) whose
// backdrop covers the screen's middle. "Covered" sits under the "Lid" sprite drawn after it.
const char* menu_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {}},
  {"name": "Canvas", "children": [
    {"name": "A", "position": [-400, 200], "sprite": {"size": [200, 80], "ui": true}, "button": {}},
    {"name": "B", "position": [0, 200], "sprite": {"size": [200, 80], "ui": true}, "button": {"main": true}},
    {"name": "C", "position": [400, 200], "sprite": {"size": [200, 80], "ui": true}, "button": {}},
    {"name": "D", "position": [-400, 0], "sprite": {"size": [200, 80], "ui": true}, "button": {}},
    {"name": "E", "position": [0, 10], "sprite": {"size": [200, 80], "ui": true}, "button": {"interactable": false}},
    {"name": "F", "position": [400, -10], "sprite": {"size": [200, 80], "ui": true}, "button": {}},
    {"name": "Sound", "position": [-400, -200], "toggle": {"on": true}},
    {"name": "Choice", "position": [0, -200], "sprite": {"size": [300, 80], "ui": true},
     "dropdown": {"value": 0, "options": ["none", "one", "two"]}},
    {"name": "Covered", "position": [400, -200], "sprite": {"size": [100, 80], "ui": true}, "button": {}},
    {"name": "Lid", "position": [400, -200], "sprite": {"size": [200, 100], "ui": true}},
    {"name": "Panel", "active": false, "children": [
      {"name": "Back", "sprite": {"size": [1000, 600], "ui": true}},
      {"name": "Yes", "position": [-150, 0], "sprite": {"size": [200, 80], "ui": true}, "button": {}},
      {"name": "No", "position": [150, 0], "sprite": {"size": [200, 80], "ui": true}, "button": {"main": true}}
    ]}
  ]}
]})";

// A loaded menu with the player's controls on it and no window: keys go in by name, and the tests
// read which widget has the focus. `view` is made once as a member and again in the constructor,
// after the scene is loaded and has run a frame, so that it fits the scene on show. The closing
// `controls.frame` puts the focus on its first widget. Tests that show or hide something must call
// `controls.frame` again before they look. `focused` gives an empty name when nothing has the
// focus.
struct FocusFixture : Harness {
    View view = make_view(*game, 1280, 720);
    PlayerControls controls{*game};

    FocusFixture() {
        load(menu_scene);
        frames(1);
        view = make_view(*game, 1280, 720);
        controls.frame(view);
    }
    std::string focused() {
        SceneObject* f = controls.focus().focused();
        return f ? f->name : "";
    }
    void keys(std::initializer_list<const char*> names) {
        for (const char* n : names) controls.key(n, view);
    }
};

// A case whose `from` and `to` are the same says that the key must leave the focus where it is.
struct MoveCase {
    const char* from;
    const char* key;
    const char* to;
};

class FocusMoves : public ::testing::TestWithParam<MoveCase> {};

// "Nearest" is not the plain distance. From D at (-400, 0), B at (0, 200) is about 447 away and F
// at (400, -10) about 800, yet right goes to F, which lies in D's row. Arrows stop at the edge, as
// with left from A, while Tab goes round.
TEST_P(FocusMoves, TheNearestReachableWidgetThatWayTakesTheFocus) {
    FocusFixture f;
    f.controls.key("tab", f.view);  // shows the ring
    f.controls.focus().refresh(*f.game, f.view);
    // Walk with Tab to the starting widget, then press the key under test.
    for (int i = 0; i < 12 && f.focused() != GetParam().from; ++i) f.controls.key("tab", f.view);
    ASSERT_EQ(f.focused(), GetParam().from);
    f.controls.key(GetParam().key, f.view);
    EXPECT_EQ(f.focused(), GetParam().to);
}

// GoogleTest finds this overload through the namespace of `MoveCase`, so it has to stay beside the
// type. Its text also becomes the test's name: "A shift+tab -> Choice" gives "A_shift_tab_Choice".
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.from << " " << c.key << " -> " << c.to; }

INSTANTIATE_TEST_SUITE_P(Menu, FocusMoves,
                         ::testing::Values(MoveCase{"B", "right", "C"}, MoveCase{"B", "left", "A"},
                                           // E is not interactable: down from B skips to the row below it
                                           MoveCase{"B", "down", "Choice"}, MoveCase{"A", "down", "D"},
                                           MoveCase{"D", "right", "F"}, MoveCase{"C", "up", "C"},
                                           MoveCase{"A", "left", "A"}, MoveCase{"F", "down", "Choice"},
                                           // the bound roll keys walk the menus too
                                           MoveCase{"B", "d", "C"}, MoveCase{"D", "w", "A"},
                                           // Tab in reading order, round the end; Covered is under the lid
                                           MoveCase{"A", "tab", "B"}, MoveCase{"F", "tab", "Sound"},
                                           MoveCase{"Choice", "tab", "A"}, MoveCase{"A", "shift+tab", "Choice"}),
                         [](const auto& param_info) { return printed_name(param_info.param); });

// B is marked as the main button, so it comes before A although A is first in the scene. A player
// who cannot yet see the focus does not lose the first press: right shows the ring on B, and only
// the second right moves to C.
TEST(Focus, StartsOnTheMainActionAndTheFirstArrowOnlyShowsTheRing) {
    FocusFixture f;
    EXPECT_EQ(f.focused(), "B");
    EXPECT_FALSE(f.controls.focus().ring_shown());
    f.keys({"right"});
    EXPECT_EQ(f.focused(), "B");
    EXPECT_TRUE(f.controls.focus().ring_shown());
    f.keys({"right"});
    EXPECT_EQ(f.focused(), "C");
    f.controls.pointer_moved();
    EXPECT_FALSE(f.controls.focus().ring_shown());
}

// The two presses leave the focus on C. The panel then takes it to its own main button, No, rather
// than to Yes, which comes first. Down finds nothing below, and two Tabs go round the panel's two
// buttons back to Yes. After the panel closes, the focus is on the menu's main button B, not on C.
TEST(Focus, AShownPanelKeepsTheFocusAndGivesItBackWhenItCloses) {
    FocusFixture f;
    f.keys({"right", "right"});
    f.obj("Canvas/Panel").set_active(true);
    f.controls.frame(f.view);
    EXPECT_EQ(f.focused(), "No");
    f.keys({"left"});
    EXPECT_EQ(f.focused(), "Yes");
    f.keys({"down", "tab", "tab"});  // nothing outside the panel is reached
    EXPECT_EQ(f.focused(), "Yes");
    f.obj("Canvas/Panel").set_active(false);
    f.controls.frame(f.view);
    EXPECT_EQ(f.focused(), "B");
}

TEST(Focus, EnterFlipsAToggleAndOpensAListWhoseOptionsTakeTheSameKeys) {
    FocusFixture f;
    // The first down only shows the ring on B, the second goes to Choice, and left goes to Sound.
    f.keys({"down", "down", "left"});
    ASSERT_EQ(f.focused(), "Sound");
    f.keys({"enter"});
    EXPECT_FALSE(f.obj("Canvas/Sound").toggle->is_on);
    f.keys({"right", "enter"});
    ASSERT_EQ(f.focused(), "Choice");
    ASSERT_EQ(f.controls.focus().open_list(), &f.obj("Canvas/Choice"));
    // The list opens on the current value 0. Three downs give 1, 2 and 2, as it does not wrap, and
    // up gives 1.
    f.keys({"down", "down", "down", "up"});  // stops at the last option
    EXPECT_EQ(f.controls.focus().list_option(), 1);
    f.keys({"space"});
    EXPECT_EQ(f.obj("Canvas/Choice").dropdown->value, 1);
    EXPECT_EQ(f.controls.focus().open_list(), nullptr);
    // Escape closes an open list and chooses nothing.
    f.keys({"enter", "down", "escape"});
    EXPECT_EQ(f.controls.focus().open_list(), nullptr);
    EXPECT_EQ(f.obj("Canvas/Choice").dropdown->value, 1);
}

// The scene has a pause button that can be pressed, yet nothing takes the focus while the level is
// played, which leaves the arrow keys to the ball. Only the shown panel brings the focus in, and
// the next `controls.frame` puts it on the panel's button.
TEST(Focus, InALevelTheKeysRollTheBallUntilAPanelShows) {
    FocusFixture f;
    f.load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "camera": {}},
      {"name": "Level_Manager"},
      {"name": "Canvas", "children": [
        {"name": "Button_pause", "position": [800, 450], "sprite": {"size": [100, 100], "ui": true}, "button": {}},
        {"name": "Panel_pause", "active": false, "children": [
          {"name": "Back", "sprite": {"size": [800, 500], "ui": true}},
          {"name": "Continue", "sprite": {"size": [200, 80], "ui": true}, "button": {}}]}]}]})");
    f.frames(1);
    f.controls.frame(f.view);
    EXPECT_EQ(f.controls.focus().focused(), nullptr);
    f.obj("Canvas/Panel_pause").set_active(true);
    f.controls.frame(f.view);
    EXPECT_EQ(f.focused(), "Continue");
}

// `holder` is the action that already has the key. It is compared only when the result is `Taken`;
// the other cases leave it at its default.
struct RebindCase {
    InputDevice device;
    PlayerAction action;
    const char* name;
    KeyBindings::Rebind result;
    PlayerAction holder;
};

class Rebinding : public ::testing::TestWithParam<RebindCase> {};

TEST_P(Rebinding, AKeyBoundElsewhereOrKeptByTheMenusIsRefused) {
    const RebindCase& c = GetParam();
    KeyBindings b;
    // Starts as an action that no `Taken` case expects, so a `rebind` that forgets to fill it in
    // fails the comparison.
    PlayerAction holder = PlayerAction::Pause;
    EXPECT_EQ(b.rebind(c.device, c.action, c.name, &holder), c.result);
    if (c.result == KeyBindings::Rebind::Taken) {
        EXPECT_EQ(holder, c.holder);
    }
    if (c.result == KeyBindings::Rebind::Bound) {
        // A new key replaces all the keys of the action. Binding Up to "w", which it already had,
        // is allowed and leaves "w" alone.
        EXPECT_EQ(b.names(c.device, c.action), std::vector<std::string>{c.name});
        EXPECT_EQ(b.action_of(c.device, c.name), c.action);
    } else {
        // A refused key must change nothing, so the bindings still equal a fresh set.
        EXPECT_EQ(b, KeyBindings());
    }
}

void PrintTo(const RebindCase& c, std::ostream* os) {
    *os << (c.device == InputDevice::Pad ? "pad " : "key ") << action_word(c.action) << " to " << c.name;
}

// Each device has its own names and its own reserved ones: "a" on the keyboard is taken by Left,
// but on the pad it is reserved, and "w" is not a pad button at all.
INSTANTIATE_TEST_SUITE_P(
    Keys, Rebinding,
    ::testing::Values(RebindCase{InputDevice::Keyboard, PlayerAction::Up, "i", KeyBindings::Rebind::Bound, {}},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Up, "w", KeyBindings::Rebind::Bound, {}},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Up, "a", KeyBindings::Rebind::Taken, PlayerAction::Left},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Pause, "right", KeyBindings::Rebind::Taken,
                                 PlayerAction::Right},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Left, "enter", KeyBindings::Rebind::Reserved, {}},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Left, "escape", KeyBindings::Rebind::Reserved, {}},
                      RebindCase{InputDevice::Keyboard, PlayerAction::Left, "f13", KeyBindings::Rebind::Unknown, {}},
                      RebindCase{InputDevice::Pad, PlayerAction::Pause, "y", KeyBindings::Rebind::Bound, {}},
                      RebindCase{InputDevice::Pad, PlayerAction::Pause, "up", KeyBindings::Rebind::Taken, PlayerAction::Up},
                      RebindCase{InputDevice::Pad, PlayerAction::Down, "a", KeyBindings::Rebind::Reserved, {}},
                      RebindCase{InputDevice::Pad, PlayerAction::Down, "w", KeyBindings::Rebind::Unknown, {}}),
                         [](const auto& param_info) { return printed_name(param_info.param); });

TEST(Rebinding, TheStoreKeepsThemAndADamagedEntryGivesTheFirstKeysBack) {
    MemoryStore store;
    EXPECT_EQ(KeyBindings::read(store), KeyBindings());
    KeyBindings b;
    ASSERT_EQ(b.rebind(InputDevice::Keyboard, PlayerAction::Up, "i"), KeyBindings::Rebind::Bound);
    ASSERT_EQ(b.rebind(InputDevice::Pad, PlayerAction::Pause, "x"), KeyBindings::Rebind::Bound);
    b.write(store);
    EXPECT_EQ(store.get_string(keys::control_binding("key", "up")), "i");
    EXPECT_EQ(store.get_string(keys::control_binding("key", "left")), "left,a");
    EXPECT_EQ(KeyBindings::read(store), b);
    // One bad entry throws away all the bindings, including the pad's Pause on "x", which was
    // stored correctly. Nor is a list partly used: "up,zz" is refused although "up" is a known
    // key. Each round starts from a new store, so only one entry is damaged at a time.
    for (const char* damaged : {"up,zz", ",", "enter", "a"}) {  // unknown, empty, reserved, clashing with left
        MemoryStore s;
        b.write(s);
        s.set_string(keys::control_binding("key", "up"), damaged);
        EXPECT_EQ(KeyBindings::read(s), KeyBindings()) << damaged;
    }
}

TEST(Rebinding, ABindingSurvivesARestartOfTheGame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("marbelo-rebind-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    KeyBindings b;
    ASSERT_EQ(b.rebind(InputDevice::Keyboard, PlayerAction::Pause, "o"), KeyBindings::Rebind::Bound);
    {
        auto store = SqliteStore::open(dir / "prefs.sqlite", {});
        b.write(*store);  // writes and saves, as the Controls tab does
    }
    auto reopened = SqliteStore::open(dir / "prefs.sqlite", {});
    EXPECT_EQ(KeyBindings::read(*reopened), b);
    // The new key took the place of "p", so after the restart "p" must belong to no action.
    EXPECT_EQ(KeyBindings::read(*reopened).action_of(InputDevice::Keyboard, "p"), std::nullopt);
    reopened.reset();
    fs::remove_all(dir);
}

// `mode_input` is what the chosen tilt mode made of the reading, and `acceleration` is the reading
// itself. Without calibration the result starts from `mode_input`; with it, from `acceleration`
// minus the neutral pose, and `mode_input` is not used. `tuning` lists the calibrated flag, the
// neutral pose, the sensitivity and the dead zone.
struct TiltCase {
    const char* what;
    TiltTuning tuning;
    Vec2 mode_input;
    Vec3 acceleration;
    Vec2 expected;
};

// The cases are registered as "Tuning/Tilt", so the plain `TEST(Tilt, ...)` below is a suite of
// its own, and a filter for "Tilt.*" leaves these cases out.
class Tilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(Tilt, TheNeutralPoseThenTheDeadZoneThenTheSensitivity) {
    const TiltCase& c = GetParam();
    Vec2 v = tuned_tilt(c.mode_input, c.acceleration, c.tuning);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
}

void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.what; }

// The last case fixes the order of the steps. The reading 0 less the pose -0.5 is 0.5, less the
// dead zone 0.1 is 0.4, times the sensitivity 0.5 is 0.2. Scaling before the dead zone would give
// 0.15. The dead zone is subtracted rather than only cut out, so 0.25 with a zone of 0.05 gives
// 0.2 and the input does not jump at the edge.
INSTANTIATE_TEST_SUITE_P(
    Tuning, Tilt,
    ::testing::Values(TiltCase{"defaults keep the mode's input", {}, {0.2f, 0.2f}, {0.2f, -0.3f, -0.9f}, {0.2f, 0.2f}},
                      TiltCase{"the pose reads as level", {true, {0.1f, -0.5f}, 1.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, -0.5f, -0.8f}, {0.0f, 0.0f}},
                      TiltCase{"0.2 g off the pose", {true, {0.1f, -0.5f}, 1.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, -0.5f, -0.8f}, {0.2f, 0.0f}},
                      TiltCase{"inside the dead zone", {false, {}, 1.0f, 0.05f}, {0.03f, -0.03f}, {0.03f, -0.03f, -1.0f}, {0.0f, 0.0f}},
                      TiltCase{"past the dead zone grows from 0", {false, {}, 1.0f, 0.05f}, {0.25f, 0.0f}, {0.25f, 0.0f, -1.0f}, {0.2f, 0.0f}},
                      TiltCase{"sensitivity scales", {false, {}, 2.0f, 0.0f}, {0.2f, -0.1f}, {0.2f, -0.1f, -1.0f}, {0.4f, -0.2f}},
                      TiltCase{"all three", {true, {0.0f, -0.5f}, 0.5f, 0.1f}, {0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.2f}}),
                         [](const auto& param_info) { return printed_name(param_info.param); });

TEST(Tilt, StoredValuesOutOfRangeReadAsTheFirstBehaviour) {
    MemoryStore store;
    EXPECT_TRUE(TiltTuning::read(store).neutral_default());
    store.set_float(keys::tilt_sensitivity, 7.0f);
    store.set_float(keys::tilt_dead_zone, -1.0f);
    // The flag is valid by itself, but the pose x of 50 stored next is out of range, and the
    // tuning must then read as not calibrated.
    store.set_int(keys::tilt_calibrated, 1);
    store.set_float(keys::tilt_neutral_x, 50.0f);
    EXPECT_TRUE(TiltTuning::read(store).neutral_default());
    store.set_float(keys::tilt_sensitivity, 1.5f);
    store.set_float(keys::tilt_dead_zone, 0.1f);
    store.set_float(keys::tilt_neutral_x, 0.25f);
    // The calibrated flag from above is still in the store, so a pose within range is enough to
    // make it count. The pose's y was never stored and does not stop the reading.
    TiltTuning t = TiltTuning::read(store);
    EXPECT_TRUE(t.calibrated);
    EXPECT_FLOAT_EQ(t.neutral.x, 0.25f);
    EXPECT_FLOAT_EQ(t.sensitivity, 1.5f);
    EXPECT_FLOAT_EQ(t.dead_zone, 0.1f);
}

}  // namespace

}  // namespace marbelo
