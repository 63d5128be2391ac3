#include "engine/console.h"

#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/game.h"
#include "engine/headless_app.h"
#include "engine/json_values.h"
#include "engine/sqlite_store.h"
#include "engine/widget_actions.h"

namespace marbelo {

using nlohmann::json;

namespace {

/// A malformed line: the script stops with exit code 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    size_t start;  // offset in the line, so a value can take the rest of the line
};

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        std::string text;
        if (line[i] == '"') {  // a quoted path may hold spaces ("Main Camera")
            ++i;
            while (i < line.size() && line[i] != '"') text += line[i++];
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) text += line[i++];
        }
        tokens.push_back({text, start});
    }
    return tokens;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

float to_float(const std::string& s) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used == s.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError("expected a number, not \"" + s + "\"");
}

int to_int(const std::string& s) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used == s.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    } catch (const std::exception&) {
    }
    throw ScriptError("expected a whole number, not \"" + s + "\"");
}

/// JSON when the text is JSON, else the text itself as a string (so bare paths work).
json loose_json(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return json(text);
    return j;
}

/// A line without its comment: '#' outside double quotes starts one.
std::string strip_comment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

float normalized_degrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-5f) r = 0.0f;
    return r;
}

class Console {
public:
    Console(ConsoleContext& c, std::ostream& out) : c_(c), out_(out) {}

    bool failed = false;

    void run_line(const std::string& raw);

private:
    void need(const std::vector<Token>& t, size_t low, size_t high, const char* usage) {
        if (t.size() < low || t.size() > high) throw ScriptError(std::string("usage: ") + usage);
    }
    SceneObject& object(const std::string& path) {
        SceneObject* o = c_.game.find_any(path);
        if (!o) throw ScriptError("no object at " + path);
        return *o;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) c_.game.frame(dt);
    }
    json evaluate(const std::string& what);
    Component& component(const std::string& path, const std::string& cls) {
        Component* comp = object(path).component(cls);
        if (!comp) throw ScriptError(path + " has no component " + cls);
        return *comp;
    }

    ConsoleContext& c_;
    std::ostream& out_;
    size_t log_seen_ = 0;
    size_t sounds_seen_ = 0;
};

json Console::evaluate(const std::string& what_text) {
    auto t = tokenize(what_text);
    if (t.empty()) throw ScriptError("nothing to print");
    const std::string& w = t[0].text;
    auto path_value = [&](auto fn) -> json {
        need(t, 2, 2, (w + " PATH").c_str());
        SceneObject* o = c_.game.find_any(t[1].text);
        return o ? fn(*o) : json(nullptr);
    };
    if (w == "pref") {
        need(t, 3, 3, "pref int|float|string KEY");
        if (t[1].text == "int") return c_.store.get_int(t[2].text);
        if (t[1].text == "float") return float_json(c_.store.get_float(t[2].text));
        if (t[1].text == "string") return c_.store.get_string(t[2].text);
        throw ScriptError("pref type must be int, float or string");
    }
    if (w == "keys") {
        json all = json::object();
        for (auto& [key, value] : c_.store.entries())
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) all[key] = float_json(v);
                    else all[key] = v;
                },
                value);
        return all;
    }
    if (w == "field") {
        need(t, 4, 4, "field PATH CLASS FIELD");
        Component& comp = component(t[1].text, t[2].text);
        const FieldInfo* f = comp.type().field(t[3].text);
        if (!f) throw ScriptError(t[2].text + " has no field " + t[3].text);
        return to_json(f->get(comp));
    }
    if (w == "active") return path_value([](SceneObject& o) { return json(o.active_self()); });
    if (w == "exists") {
        need(t, 2, 2, "exists PATH");
        return c_.game.find_any(t[1].text) != nullptr;
    }
    if (w == "text") return path_value([](SceneObject& o) { return o.text ? json(o.text->text) : json(nullptr); });
    if (w == "tag") return path_value([](SceneObject& o) { return json(o.tag); });
    if (w == "pos") return path_value([](SceneObject& o) { return json::array({float_json(o.position().x), float_json(o.position().y)}); });
    if (w == "scale")
        return path_value([](SceneObject& o) { return json::array({float_json(o.local_scale().x), float_json(o.local_scale().y)}); });
    if (w == "rot") return path_value([](SceneObject& o) { return float_json(normalized_degrees(o.rotation())); });
    if (w == "sibling") return path_value([](SceneObject& o) { return json(o.sibling_index()); });
    if (w == "velocity")
        return path_value([](SceneObject& o) {
            if (!o.body()) return json(nullptr);
            Vec2 v = o.body()->velocity();
            return json::array({float_json(v.x), float_json(v.y)});
        });
    if (w == "interactable")
        return path_value([](SceneObject& o) { return o.button ? json(o.button->interactable) : json(nullptr); });
    if (w == "timescale") return float_json(c_.game.time_scale());
    if (w == "scene") return json{{"name", c_.game.scene_name()}, {"index", c_.game.build_index()}};
    if (w == "theme") return c_.game.theme();
    if (w == "log") {
        json lines = json::array();
        for (size_t i = log_seen_; i < c_.app.log_lines.size(); ++i) lines.push_back(c_.app.log_lines[i]);
        log_seen_ = c_.app.log_lines.size();
        return lines;
    }
    if (w == "sounds") {
        json sounds = json::array();
        for (size_t i = sounds_seen_; i < c_.audio.played.size(); ++i) sounds.push_back(c_.audio.played[i]);
        sounds_seen_ = c_.audio.played.size();
        return sounds;
    }
    if (w == "url") return c_.app.last_url;
    throw ScriptError("cannot print \"" + w + "\"");
}

void Console::run_line(const std::string& raw) {
    std::string line = strip_comment(raw);
    auto t = tokenize(line);
    if (t.empty()) return;
    const std::string& cmd = t[0].text;
    auto rest = [&](size_t i) { return trim(line.substr(t[i].start)); };
    Game& game = c_.game;

    if (cmd == "fresh") {
        need(t, 1, 1, "fresh");
        c_.store.delete_all();
        c_.store.save();
    } else if (cmd == "pref") {
        need(t, 4, 99, "pref KEY int|float|string VALUE");
        const std::string& key = t[1].text;
        if (t[2].text == "int") c_.store.set_int(key, to_int(t[3].text));
        else if (t[2].text == "float") c_.store.set_float(key, to_float(t[3].text));
        else if (t[2].text == "string") {
            json v = loose_json(rest(3));
            c_.store.set_string(key, v.is_string() ? v.get<std::string>() : rest(3));
        } else throw ScriptError("pref type must be int, float or string");
        c_.store.save();
    } else if (cmd == "open") {
        need(t, 2, 2, "open NAME|INDEX");
        std::vector<std::string> errors;
        bool numeric = t[1].text.find_first_not_of("0123456789") == std::string::npos;
        bool ok = numeric ? game.open_now(to_int(t[1].text), errors) : game.open_now(t[1].text, errors);
        if (!ok) {
            std::string all;
            for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
            throw ScriptError("cannot open " + t[1].text + ": " + all);
        }
    } else if (cmd == "device") {
        need(t, 2, 2, "device desktop|handheld");
        if (t[1].text == "desktop") game.input_state().device = DeviceType::Desktop;
        else if (t[1].text == "handheld") game.input_state().device = DeviceType::Handheld;
        else throw ScriptError("device must be desktop or handheld");
    } else if (cmd == "axes") {
        need(t, 3, 3, "axes H V");
        game.input_state().horizontal = to_float(t[1].text);
        game.input_state().vertical = to_float(t[2].text);
    } else if (cmd == "accel") {
        need(t, 4, 4, "accel X Y Z");
        game.input_state().acceleration = {to_float(t[1].text), to_float(t[2].text), to_float(t[3].text)};
    } else if (cmd == "tick") {
        need(t, 1, 3, "tick [N] [DT]");
        int n = t.size() > 1 ? to_int(t[1].text) : 1;
        float dt = t.size() > 2 ? to_float(t[2].text) : 1.0f / 60.0f;
        if (n < 0 || dt < 0.0f) throw ScriptError("tick needs N >= 0 and DT >= 0");
        frames(n, dt);
    } else if (cmd == "wait") {
        need(t, 2, 3, "wait SECONDS [DT]");
        float seconds = to_float(t[1].text);
        float dt = t.size() > 2 ? to_float(t[2].text) : 1.0f / 60.0f;
        if (dt <= 0.0f || seconds < 0.0f) throw ScriptError("wait needs SECONDS >= 0 and DT > 0");
        frames(static_cast<int>(std::ceil(seconds / dt - 1e-4)), dt);
    } else if (cmd == "press") {
        need(t, 2, 2, "press PATH");
        press(game, object(t[1].text));
    } else if (cmd == "back") {
        need(t, 1, 1, "back");
        game.press_back();
    } else if (cmd == "toggle") {
        need(t, 3, 3, "toggle PATH on|off");
        if (t[2].text != "on" && t[2].text != "off") throw ScriptError("toggle needs on or off");
        game.set_toggle(object(t[1].text), t[2].text == "on");
    } else if (cmd == "choose") {
        need(t, 3, 3, "choose PATH INDEX");
        game.set_dropdown(object(t[1].text), to_int(t[2].text));
    } else if (cmd == "timescale") {
        need(t, 2, 2, "timescale SCALE");
        float scale = to_float(t[1].text);
        if (scale < 0.0f) throw ScriptError("timescale needs SCALE >= 0");
        game.set_time_scale(scale);
    } else if (cmd == "call") {
        need(t, 4, 99, "call PATH CLASS OPERATION [ARG]");
        Component& comp = component(t[1].text, t[2].text);
        const OperationInfo* op = comp.type().operation(t[3].text);
        if (!op) throw ScriptError(t[2].text + " has no operation " + t[3].text);
        FieldValue arg;
        std::string error;
        if (t.size() > 4 && !from_json(loose_json(rest(4)), op->argument, game, arg, error))
            throw ScriptError(t[3].text + ": " + error);
        if (!game.call(object(t[1].text), t[2].text, t[3].text, arg, error)) throw ScriptError(error);
    } else if (cmd == "tap") {
        need(t, 2, 2, "tap PATH");
        game.tap(object(t[1].text));
    } else if (cmd == "put") {
        need(t, 3, 4, "put PATH X Y | put PATH @OTHER");
        SceneObject& o = object(t[1].text);
        if (t.size() == 3) {
            if (t[2].text.empty() || t[2].text[0] != '@') throw ScriptError("usage: put PATH X Y | put PATH @OTHER");
            Vec3 p = object(t[2].text.substr(1)).position();
            o.set_position({p.x, p.y, o.position().z});
        } else {
            o.set_position({to_float(t[2].text), to_float(t[3].text), o.position().z});
        }
    } else if (cmd == "set") {
        need(t, 5, 99, "set PATH CLASS FIELD VALUE");
        Component& comp = component(t[1].text, t[2].text);
        const FieldInfo* f = comp.type().field(t[3].text);
        if (!f) throw ScriptError(t[2].text + " has no field " + t[3].text);
        FieldValue v;
        std::string error;
        if (!from_json(loose_json(rest(4)), f->kind, game, v, error)) throw ScriptError(t[3].text + ": " + error);
        f->set(comp, v);
    } else if (cmd == "show" || cmd == "hide") {
        need(t, 2, 2, "show|hide PATH");
        object(t[1].text).set_active(cmd == "show");
    } else if (cmd == "resize") {
        need(t, 4, 4, "resize PATH X Y");
        SceneObject& o = object(t[1].text);
        o.set_local_scale({to_float(t[2].text), to_float(t[3].text), o.local_scale().z});
    } else if (cmd == "screenshot") {
        need(t, 2, 2, "screenshot FILE.png");
        std::string error;
        if (!c_.screenshot) throw ScriptError("screenshot: no renderer in this run");
        if (!c_.screenshot(game, t[1].text, error)) throw ScriptError("screenshot: " + error);
        out_ << json{{"screenshot", t[1].text}}.dump() << '\n';
    } else if (cmd == "print") {
        need(t, 2, 99, "print WHAT");
        std::string what = rest(1);
        out_ << json{{"print", what}, {"value", evaluate(what)}}.dump() << '\n';
    } else if (cmd == "expect") {
        std::string body = line.substr(t[0].start + cmd.size());
        auto eq = body.find(" = ");
        if (eq == std::string::npos) throw ScriptError("usage: expect WHAT = VALUE");
        std::string what = trim(body.substr(0, eq));
        json expected = json::parse(trim(body.substr(eq + 3)), nullptr, false);
        if (expected.is_discarded()) throw ScriptError("expect: VALUE is not JSON");
        json value = evaluate(what);
        bool ok = json_matches(value, expected);
        out_ << json{{"expect", what}, {"value", value}, {"ok", ok}}.dump() << '\n';
        if (!ok) failed = true;
    } else {
        throw ScriptError("unknown command \"" + cmd + "\"");
    }
}

}  // namespace

int run_script(std::istream& in, ConsoleContext& context, std::ostream& out, std::ostream& err) {
    Console console(context, out);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            console.run_line(line);
        } catch (const ScriptError& e) {
            err << "line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return console.failed ? 1 : 0;
}

}  // namespace marbelo
