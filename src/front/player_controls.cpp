/*
 * Turns named keys, pad buttons and window changes into menu moves, presses, pauses and scene
 * skips. A key or button passes through a fixed chain, and the first stage that takes it ends the
 * chain: a playing video, a component listening for a key, a skippable waiting scene, then back,
 * pause and focus movement. The frame call keeps the state these stages depend on: whether a video
 * plays, how long the scene has run and which control has the focus. Bindings are cached and
 * follow the store's revision.
 */
#include "front/player_controls.h"

#include "core/key_listener.h"
#include "core/keys.h"
#include "engine/runtime/game.h"
#include "engine/runtime/screen_widgets.h"

namespace marbelo {

namespace {

constexpr const char* title_scene = "Start";
constexpr const char* loading_scene = "Loading";

std::optional<NavDirection> arrow(std::string_view name) {
    if (name == "up") return NavDirection::Up;
    if (name == "down") return NavDirection::Down;
    if (name == "left") return NavDirection::Left;
    if (name == "right") return NavDirection::Right;
    return std::nullopt;
}

// Actions without a direction, Pause among them, give nullopt, so callers can test any bound
// action here.
std::optional<NavDirection> direction_of(PlayerAction action) {
    switch (action) {
        case PlayerAction::Up: return NavDirection::Up;
        case PlayerAction::Down: return NavDirection::Down;
        case PlayerAction::Left: return NavDirection::Left;
        case PlayerAction::Right: return NavDirection::Right;
        default: return std::nullopt;
    }
}

// Searches depth first, an object's own components before its children, and returns the first
// enabled listener that takes this key. An inactive or destroyed object hides its whole subtree.
KeyListener* listening_in(SceneObject& o, InputDevice device, const std::string& name) {
    if (!o.active_self() || o.destroyed()) return nullptr;
    for (auto& c : o.components())
        if (auto* l = dynamic_cast<KeyListener*>(c.get()); l && l->listening && l->enabled() && l->takes(device, name))
            return l;
    for (auto& child : o.children())
        if (KeyListener* l = listening_in(*child, device, name)) return l;
    return nullptr;
}

// The same walk as listening_in: a pause button under an inactive parent is not found.
SceneObject* pause_button_in(SceneObject& o) {
    if (!o.active_self() || o.destroyed()) return nullptr;
    if (o.button && binds_operation(o, "If_pause")) return &o;
    for (auto& child : o.children())
        if (SceneObject* b = pause_button_in(*child)) return b;
    return nullptr;
}

}  // namespace

// The name must match exactly; an object without a button binds nothing.
bool binds_operation(const SceneObject& button, std::string_view operation) {
    if (!button.button) return false;
    for (const Binding& b : button.button->on_click)
        if (b.operation == operation) return true;
    return false;
}

const KeyBindings& PlayerControls::bindings() {
    uint64_t revision = game_.store().revision();
    // The flag forces the first read even when the store's revision equals the initial 0. After
    // that the store is parsed again only when its revision moves. The returned reference is to
    // the cached member, so a later call can change what it shows.
    if (!bindings_read_ || revision != bindings_revision_) {
        bindings_ = KeyBindings::read(game_.store());
        bindings_revision_ = revision;
        bindings_read_ = true;
    }
    return bindings_;
}

void PlayerControls::frame(const View& view) {
    follow_video();
    // A pending scene holds the count at 0, as does the frame that first sees a new build index.
    // The next frame makes it 1, which is the least skip_wait accepts.
    if (game_.build_index() != scene_index_ || game_.has_pending_scene()) {
        scene_index_ = game_.build_index();
        frames_in_scene_ = 0;
    } else {
        ++frames_in_scene_;
    }
    focus_.refresh(game_, view);
}

// True means the key was consumed: the callers stop there, so a key meant for a rebinding does not
// also move the focus or go back.
bool PlayerControls::hand_to_listener(InputDevice device, std::string_view name) {
    const std::string key(name);
    for (auto& root : game_.roots())
        if (KeyListener* l = listening_in(*root, device, key)) {
            l->heard(device, key);
            return true;
        }
    return false;
}

bool PlayerControls::skip_wait() {
    // Only once the screen has run its first frame: the title stores the launch defaults then.
    if (frames_in_scene_ < 1 || game_.has_pending_scene()) return false;
    // Each press advances one step: from the title to the loading scene, then from there to the
    // main menu. In any other scene it returns false and the key goes on to its usual meaning.
    std::string scene = game_.scene_name();
    if (scene == title_scene) game_.open_scene(std::string_view(loading_scene));
    else if (scene == loading_scene) game_.open_scene(std::string_view("Main_Menu"));
    else return false;
    return true;
}

void PlayerControls::pointer_pressed() {
    skip_wait();
}

// Undoes the innermost thing first: an open list closes and nothing else happens, then a test play
// is left, and only then does the game get a back press.
void PlayerControls::back() {
    if (focus_.close_list()) return;
    // A test play of the workshop's level is left at once: back to building, as it was.
    if (game_.own_level() == keys::workshop_test_play && !game_.has_pending_scene())
        return game_.open_scene(std::string_view(keys::own_level_exit(game_.own_level())));
    game_.press_back();
}

void PlayerControls::navigate(NavDirection direction, const View& view) { focus_.move(game_, view, direction); }

void PlayerControls::pause_or_resume() {
    // In a level the shown back button is the pause button, or the pause panel's continue.
    SceneObject* b = shown_back_button(game_.roots());
    // A back button bound to neither operation is left alone, so the pause key does not leave a
    // menu.
    if (b && (binds_operation(*b, "If_pause") || binds_operation(*b, "If_cont"))) game_.press_back();
}

bool PlayerControls::on_video() const { return game_.ad_driver().playback().has_value(); }

void PlayerControls::follow_video() {
    bool playing = on_video();
    // The ring state is copied only on the change from not playing to playing. Moving the pointer
    // during the video can therefore hide the ring without the next frame bringing it back. The
    // old video_playing_ is needed for this test, so it is overwritten last.
    if (playing && !video_playing_) video_ring_ = focus_.ring_shown();
    if (!playing) video_ring_ = false;
    video_playing_ = playing;
}

// Returns true for every key while a video plays, including those that do nothing. The state is
// refreshed first because a video may have started since the last frame.
bool PlayerControls::under_video(InputDevice device, std::string_view name) {
    // The video covers the game: no key reaches anything under it.
    follow_video();
    if (!video_playing_) return false;
    const bool pad = device == InputDevice::Pad;
    // Back and press names are fixed per device and tested before movement, so a rebinding cannot
    // take away the way to close the video.
    const bool back = pad ? name == "b" || name == "back" : name == "escape";
    const bool press = pad ? name == "a" : name == "enter" || name == "space";
    auto action = bindings().action_of(device, name);
    const bool moves = arrow(name) || (action && direction_of(*action)) || name == "tab" || name == "shift+tab" ||
                       name == "rightshoulder" || name == "leftshoulder";
    if (back || press) {
        game_.ad_driver().close();  // the close button: a skipped video pays nothing
        // Read again at once, so that video_playing_ and the ring match the driver's state after
        // the close.
        follow_video();
    } else if (moves) {
        video_ring_ = true;  // the close button is the only control: the ring stays on it
    }
    return true;
}

void PlayerControls::key(std::string_view name, const View& view) {
    if (under_video(InputDevice::Keyboard, name)) return;
    if (hand_to_listener(InputDevice::Keyboard, name) || skip_wait()) return;
    // Escape is tested before the bindings, so it goes back whatever action it is bound to.
    if (name == "escape") return back();
    auto action = bindings().action_of(InputDevice::Keyboard, name);
    // Pause comes before the arrows: an arrow key bound to Pause pauses. Otherwise an arrow keeps
    // its own direction even if bound to another, so "up" bound to Left still moves up.
    if (action == PlayerAction::Pause) return pause_or_resume();
    if (auto d = arrow(name)) return navigate(*d, view);
    if (action)
        if (auto d = direction_of(*action)) return navigate(*d, view);
    if (name == "tab" || name == "shift+tab") return focus_.step(game_, view, name == "tab");
    if (name == "enter" || name == "space") focus_.activate(game_, view);
}

void PlayerControls::pad(std::string_view name, const View& view) {
    if (under_video(InputDevice::Pad, name)) return;
    if (hand_to_listener(InputDevice::Pad, name) || skip_wait()) return;
    // B, back and A keep their menu meaning whatever they are bound to; the bindings are consulted
    // only for the other buttons.
    if (name == "b" || name == "back") return back();
    if (name == "a") return focus_.activate(game_, view);
    auto action = bindings().action_of(InputDevice::Pad, name);
    // The shoulders walk the reading order as Tab does, unless the player bound them.
    if (!action && (name == "rightshoulder" || name == "leftshoulder"))
        return focus_.step(game_, view, name == "rightshoulder");
    if (action == PlayerAction::Pause) return pause_or_resume();
    if (auto d = arrow(name)) return navigate(*d, view);
    if (action)
        if (auto d = direction_of(*action)) navigate(*d, view);
}

// Acts on the first active pause button found and stops there, even when a panel covers it and no
// press is made.
void PlayerControls::pause_level(const View& view) {
    if (game_.time_scale() <= 0.0f) return;  // a shown panel stops the level already
    for (auto& root : game_.roots())
        if (SceneObject* b = pause_button_in(*root)) {
            // The win panel covers the button: a won level is not paused.
            if (click_reaches(game_, view, *b)) game_.press(*b);
            return;
        }
}

void PlayerControls::window(WindowChange change, const View& view) {
    // Minimizing or going to the background pauses and then saves the store; losing the focus only
    // pauses. Coming back changes nothing.
    switch (change) {
        case WindowChange::Minimized:
        case WindowChange::Background:  // a phone's home key: the game may be killed from there
            pause_level(view);
            game_.store().save();
            break;
        case WindowChange::Blurred: pause_level(view); break;
        case WindowChange::Restored:
        case WindowChange::Focused: break;  // the player resumes from the pause panel
    }
}

}  // namespace marbelo
