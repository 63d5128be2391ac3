#pragma once
// What the player's keys, gamepad buttons and window do outside the ball's push: the menus'
// focus, pause, a rebinding button's next key, skipping the title and loading waits, and the
// level pausing when the window goes away. The window and the console both feed it named keys,
// so a script's `key enter` takes the path of a real Enter.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/key_bindings.h"
#include "front/menu_focus.h"

namespace marbelo {

class Game;
class KeyListener;

enum class WindowChange { Minimized, Restored, Blurred, Focused, Background };

/// What `print focus` names while a rewarded video plays: its close button, not a scene object.
inline constexpr const char* video_close_focus = "Video_Overlay/Close";

class PlayerControls {
public:
    explicit PlayerControls(Game& game) : game_(game) {}

    /// A key pressed: "up", "enter", "shift+tab", "escape", "p", "w", "7".
    void key(std::string_view name, const View& view);
    /// A gamepad button pressed: "a", "b", "up", "down", "left", "right", "start", "back".
    void pad(std::string_view name, const View& view);
    /// A click or tap: it skips the title and loading waits too.
    void pointer_pressed();
    /// The mouse moved: the ring hides until the next key.
    void pointer_moved() {
        focus_.hide_ring();
        video_ring_ = false;
    }
    void window(WindowChange change, const View& view);
    /// Once a frame, before the game's: the focus stays on the shown screen.
    void frame(const View& view);

    /// The bindings in the store, read again after it changed.
    const KeyBindings& bindings();
    MenuFocus& focus() { return focus_; }
    const MenuFocus& focus() const { return focus_; }
    /// Whether a rewarded video covers the screen; its close button then holds the focus.
    bool on_video() const;
    /// Whether the ring is drawn round the video's close button.
    bool video_ring_shown() const { return video_ring_ && on_video(); }

private:
    /// While a rewarded video plays its close button is the only control: the arrows, Tab and the
    /// roll keys put the ring on it, Enter, Space and pad A press it, and the back keys close the
    /// video as before. True when a video took the key.
    bool under_video(InputDevice device, std::string_view name);
    /// Notes a video starting or ending: a player who came by keys finds the ring on its close.
    void follow_video();
    bool hand_to_listener(InputDevice device, std::string_view name);
    bool skip_wait();
    void navigate(NavDirection direction, const View& view);
    void pause_or_resume();
    /// Presses the level's pause button when the player could: time runs and no panel covers it.
    void pause_level(const View& view);
    void back();

    Game& game_;
    MenuFocus focus_;
    KeyBindings bindings_;
    uint64_t bindings_revision_ = 0;
    bool bindings_read_ = false;
    int scene_index_ = -1;
    int frames_in_scene_ = 0;
    bool video_playing_ = false;
    bool video_ring_ = false;
};

/// A button whose click runs `operation` (of any class) among its bindings.
bool binds_operation(const SceneObject& button, std::string_view operation);

}  // namespace marbelo
