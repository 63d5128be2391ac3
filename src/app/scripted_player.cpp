#include "app/scripted_player.h"

#include "core/scene_object.h"
#include "engine/runtime/game.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

View ScriptedPlayer::view() { return make_view(game_, width, height); }

bool ScriptedPlayer::key(const std::string& name, std::string& error) {
    if (!known_key(name)) {
        error = "no key \"" + name + "\"";
        return false;
    }
    controls_.key(name, view());
    return true;
}

bool ScriptedPlayer::pad(const std::string& name, std::string& error) {
    if (!known_pad_button(name)) {
        error = "no pad button \"" + name + "\"";
        return false;
    }
    controls_.pad(name, view());
    return true;
}

bool ScriptedPlayer::window(const std::string& change, std::string& error) {
    WindowChange c;
    if (change == "minimize") c = WindowChange::Minimized;
    else if (change == "restore") c = WindowChange::Restored;
    else if (change == "blur") c = WindowChange::Blurred;
    else if (change == "focus") c = WindowChange::Focused;
    else if (change == "background") c = WindowChange::Background;
    else {
        error = "usage: window minimize|restore|blur|focus|background";
        return false;
    }
    controls_.window(c, view());
    return true;
}

bool ScriptedPlayer::pointer(const std::string& phase, float x, float y, std::string& error) {
    View v = view();
    Vec2 world{x, y};
    Vec2 p = v.world_to_screen(world);
    InputState::BoardPointer& board = game_.input_state().board;
    if (phase == "down") {
        controls_.pointer_pressed();
        if (SceneObject* element = ui_element_at(game_, v, p)) {
            pressed_ = widget_of(element);  // a panel or image under the pointer just eats it
            return true;
        }
        board.press(world);
        if (SceneObject* hit = game_.physics().pick(world)) game_.tap(*hit);
    } else if (phase == "move") {
        controls_.pointer_moved();
        board.move(world);
    } else if (phase == "up") {
        SceneObject* pressed = pressed_.get();
        pressed_ = nullptr;
        board.release(world);
        // A click is a press and a release on the same widget.
        if (pressed && widget_of(ui_element_at(game_, v, p)) == pressed) {
            if (pressed->button) press(game_, *pressed);
            else if (pressed->toggle) flip_toggle(game_, *pressed);
        }
    } else {
        error = "usage: down|move|up";
        return false;
    }
    return true;
}

void ScriptedPlayer::before_frame() {
    notice_.advance(game_.real_delta_time());
    controls_.frame(view());
}

std::string ScriptedPlayer::drop(const std::string& file) {
    if (!drop_) show_notice("Not added: nothing here imports a dropped file");
    else drop_(file);
    return notice_.line();
}

std::string ScriptedPlayer::focus() {
    // The video covers the screen: its close button is the one control the keys reach.
    if (controls_.on_video()) return video_close_focus;
    controls_.focus().refresh(game_, view());
    SceneObject* f = controls_.focus().focused();
    return f ? f->path() : std::string();
}

PointerState ScriptedPlayer::shown() {
    PointerState p;
    MenuFocus& f = controls_.focus();
    f.refresh(game_, view());
    if (f.ring_shown()) p.focused = f.focused();
    p.video_close_focused = controls_.video_ring_shown();
    if (f.open_list()) {
        p.open_dropdown = f.open_list();
        p.hovered_option = f.list_option();
    }
    return p;
}

}  // namespace marbelo
