#include "app/scripted_player.h"

#include "core/scene_object.h"
#include "engine/runtime/game.h"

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
