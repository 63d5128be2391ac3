// The console's commands for the player's controls (docs/console.md): keys, pad buttons and
// window events through the game window's own path, the tilt's neutral pose, and what the
// focus and the ball's tilt input show.
#include <limits>

#include "core/scene_object.h"
#include "core/tilt_tuning.h"
#include "engine/console/console_session.h"
#include "engine/runtime/game.h"
#include "engine/store/sqlite_store.h"

namespace marbelo {

using nlohmann::json;

namespace {

ConsolePlayer& player(Session& s) {
    if (!s.c.player) throw ScriptError(s.word(0) + ": no keys in this run");
    return *s.c.player;
}

void key(Session& s) {
    std::string error;
    if (!player(s).key(s.word(1), error)) throw ScriptError("key: " + error);
}

void pad(Session& s) {
    std::string error;
    if (!player(s).pad(s.word(1), error)) throw ScriptError("pad: " + error);
}

void window(Session& s) {
    std::string error;
    if (!player(s).window(s.word(1), error)) throw ScriptError("window: " + error);
}

void pointer_at(Session& s, const char* phase, size_t x_word) {
    std::string error;
    if (!player(s).pointer(phase, script_float(s.word(x_word)), script_float(s.word(x_word + 1)), error))
        throw ScriptError(s.word(0) + ": " + error);
}

/// A click at a world point: pressed, a frame, lifted, a frame.
void click(Session& s) {
    pointer_at(s, "down", 1);
    s.frames(1, 1.0f / 60.0f);
    pointer_at(s, "up", 1);
    s.frames(1, 1.0f / 60.0f);
}

/// A drag between two world points: pressed at the first, moved over a frame, lifted at the second.
void drag(Session& s) {
    pointer_at(s, "down", 1);
    s.frames(1, 1.0f / 60.0f);
    pointer_at(s, "move", 3);
    s.frames(1, 1.0f / 60.0f);
    pointer_at(s, "up", 3);
    s.frames(1, 1.0f / 60.0f);
}

/// Text typed on the keyboard (the rest of the line), seen by the next frame.
void type(Session& s) {
    s.c.game.input_state().typed += s.rest(1);
    s.frames(1, 1.0f / 60.0f);
}
/// The player drops a file on the window: it is imported into My levels to its end.
void drop(Session& s) { s.print_line(json{{"drop", s.word(1)}, {"notice", player(s).drop(s.word(1))}}); }

/// "Set level here" once its hold is over: the acceleration held now becomes the neutral pose.
void calibrate(Session& s) { store_neutral_pose(s.c.store, s.c.game.input_state().acceleration); }

}  // namespace

const std::vector<Command>& control_commands() {
    static const std::vector<Command> commands = {
        {"key", 2, 2, "key NAME", key},
        {"pad", 2, 2, "pad NAME", pad},
        {"window", 2, 2, "window minimize|restore|blur|focus", window},
        {"calibrate", 1, 1, "calibrate", calibrate},
        {"click", 3, 3, "click X Y", click},
        {"drag", 5, 5, "drag X1 Y1 X2 Y2", drag},
        {"type", 2, std::numeric_limits<size_t>::max(), "type TEXT", type},
        {"drop", 2, 2, "drop FILE", drop},
    };
    return commands;
}

std::optional<json> control_subject(Session& s, const std::vector<Token>& t) {
    const std::string& w = t[0].text;
    if (w != "focus" && w != "tilt" && w != "notice") return std::nullopt;
    if (t.size() != 1) throw ScriptError("usage: " + w);
    if (w == "tilt") {
        SceneObject* ball = s.c.game.find_any("ball");
        if (!ball || !ball->component("Ball_Movement")) return json(nullptr);
        return evaluate(s, "field ball Ball_Movement input");
    }
    if (w == "notice") return json(player(s).notice());
    std::string path = player(s).focus();
    return path.empty() ? json(nullptr) : json(path);
}

}  // namespace marbelo
