// The controls through the game's window: SDL's key, pad and window events take the same path
// as the console's, and the rebound keys drive the ball's axes.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "front_harness.h"

namespace marbelo {

namespace {

const char* two_buttons = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {}},
  {"name": "Canvas", "children": [
    {"name": "Go", "position": [0, 100], "sprite": {"size": [300, 90], "ui": true},
     "button": {"main": true, "on_click": [{"target": "Canvas/Went", "class": "GameObject", "operation": "SetActive", "argument": true}]}},
    {"name": "Other", "position": [0, -100], "sprite": {"size": [300, 90], "ui": true},
     "button": {"on_click": [{"target": "Canvas/Other_went", "class": "GameObject", "operation": "SetActive", "argument": true}]}},
    {"name": "Went", "active": false},
    {"name": "Other_went", "active": false}
  ]}
]})";

void tap_key(FrontHarness& h, SDL_Scancode key) {
    h.push_key(key, true);
    h.push_key(key, false);
    h.step(1);
}

TEST(WindowControls, EnterPressesTheFocusAndTheArrowsAndThePadMoveIt) {
    FrontHarness h;
    h.load(two_buttons);
    h.open_window();
    h.step(1);
    tap_key(h, SDL_SCANCODE_RETURN);
    EXPECT_TRUE(h.obj("Canvas/Went").active_self());
    tap_key(h, SDL_SCANCODE_DOWN);
    EXPECT_EQ(h.front->controls().focus().focused(), &h.obj("Canvas/Other"));
    EXPECT_TRUE(h.front->controls().focus().ring_shown());
    // The mouse hides the ring and leaves the focus where it is.
    h.push_mouse(SDL_MOUSEMOTION, {10, 10});
    h.step(1);
    EXPECT_FALSE(h.front->controls().focus().ring_shown());
    h.press_pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(h.obj("Canvas/Other_went").active_self());
}

TEST(WindowControls, TheReboundKeysRollTheBallAndTheOldOnesNoLonger) {
    FrontHarness h;
    h.store.set_string(keys::control_binding("key", "right"), "l");
    h.load(two_buttons);
    h.open_window();
    h.push_key(SDL_SCANCODE_L, true);
    h.step(10);
    EXPECT_GT(h.input().horizontal, 0.4f);
    h.push_key(SDL_SCANCODE_L, false);
    h.push_key(SDL_SCANCODE_RIGHT, true);
    h.step(30);
    EXPECT_EQ(h.input().horizontal, 0.0f);
    h.push_key(SDL_SCANCODE_RIGHT, false);
    h.push_key(SDL_SCANCODE_A, true);  // left keeps its first keys
    h.step(10);
    EXPECT_LT(h.input().horizontal, -0.4f);
}

TEST(WindowControls, ALevelPausesWhenTheWindowLosesTheFocus) {
    FrontHarness h;
    h.store.set_int(keys::tutmode, 1);
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Level_1", errors));
    h.open_window();
    h.step(5);
    ASSERT_FALSE(h.obj("Canvas/Panel_pause").active_self());
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    h.front->handle_event(lost);
    h.step(1);
    EXPECT_TRUE(h.obj("Canvas/Panel_pause").active_self());
    EXPECT_EQ(h.game->time_scale(), 0.0f);
}

TEST(WindowControls, AFileDroppedOnTheWindowGoesToTheListenerWithItsPath) {
    FrontHarness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Level_Scene", errors));
    h.open_window();
    std::vector<std::string> dropped;
    h.front->on_file_dropped([&](const std::string& path) { dropped.push_back(path); });
    // Two files at once come as two events, in the order the desktop sends them.
    for (const char* path : {"/home/a/First Proof.marbelo", "/home/a/levels"}) {
        SDL_Event drop{};
        drop.type = SDL_DROPFILE;
        drop.drop.file = SDL_strdup(path);  // freed by the window, as SDL's own are
        SDL_PushEvent(&drop);
    }
    h.step(2);
    EXPECT_EQ(dropped, (std::vector<std::string>{"/home/a/First Proof.marbelo", "/home/a/levels"}));
}

}  // namespace

}  // namespace marbelo
