// The console's commands, one small function each, listed in one table (docs/console.md).
#include <cmath>
#include <limits>

#include "core/scene_object.h"
#include "engine/console/console_session.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/scene/json_values.h"
#include "engine/scene/physical_limits.h"
#include "engine/store/sqlite_store.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

using nlohmann::json;

namespace {

constexpr float default_dt = 1.0f / 60.0f;

/// References typed in a script name objects of the running scene, found at once.
FindObject objects_of(Game& game) {
    return [&game](const std::string& path, ObjectRef& out, std::string& error) {
        out = game.find_any(path);
        if (!out) error = "no object at " + path;
        return static_cast<bool>(out);
    };
}

/// The first object of a subtree whose body the physics could not take, as "PATH: reason".
std::string subtree_problem(const SceneObject& o) {
    std::string problem = physics_problem(o);
    if (!problem.empty()) return o.path() + ": " + problem;
    for (auto& c : o.children())
        if (problem = subtree_problem(*c); !problem.empty()) return problem;
    return {};
}

/// Moves or scales an object, unless that hands the physics a value it cannot take: then the
/// object goes back where it was and the script stops, as a scene file with it would be refused.
template <class Change>
void checked_transform(Session& s, SceneObject& o, Change change) {
    Vec3 position = o.local_position();
    Vec3 scale = o.local_scale();
    change();
    std::string problem = subtree_problem(o);
    if (problem.empty()) return;
    o.set_local_scale(scale);
    o.set_local_position(position);
    throw ScriptError(s.word(0) + ": " + problem);
}

void fresh(Session& s) {
    s.c.store.delete_all();
    s.c.store.save();
}

void pref(Session& s) {
    const std::string& key = s.word(1);
    const std::string& type = s.word(2);
    if (type == "int") s.c.store.set_int(key, script_int(s.word(3)));
    else if (type == "float") s.c.store.set_float(key, script_float(s.word(3)));
    else if (type == "string") {
        json v = loose_json(s.rest(3));
        s.c.store.set_string(key, v.is_string() ? v.get<std::string>() : s.rest(3));
    } else throw ScriptError("pref type must be int, float or string");
    s.c.store.save();
}

void open(Session& s) {
    std::vector<std::string> errors;
    const std::string& which = s.word(1);
    bool numeric = which.find_first_not_of("0123456789") == std::string::npos;
    bool ok = numeric ? s.c.game.open_now(script_int(which), errors) : s.c.game.open_now(which, errors);
    if (ok) return;
    std::string all;
    for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw ScriptError("cannot open " + which + ": " + all);
}

void device(Session& s) {
    if (s.word(1) == "desktop") s.c.game.input_state().device = DeviceType::Desktop;
    else if (s.word(1) == "handheld") s.c.game.input_state().device = DeviceType::Handheld;
    else throw ScriptError("device must be desktop or handheld");
}

void axes(Session& s) {
    s.c.game.input_state().horizontal = script_float(s.word(1));
    s.c.game.input_state().vertical = script_float(s.word(2));
}

void accel(Session& s) {
    s.c.game.input_state().acceleration = {script_float(s.word(1)), script_float(s.word(2)), script_float(s.word(3))};
}

void tick(Session& s) {
    int32_t n = s.words.size() > 1 ? script_int(s.word(1)) : 1;
    float dt = s.words.size() > 2 ? script_float(s.word(2)) : default_dt;
    if (n < 0 || dt < 0.0f) throw ScriptError("tick needs N >= 0 and DT >= 0");
    s.frames(n, dt);
}

void wait(Session& s) {
    float seconds = script_float(s.word(1));
    float dt = s.words.size() > 2 ? script_float(s.word(2)) : default_dt;
    if (dt <= 0.0f || seconds < 0.0f) throw ScriptError("wait needs SECONDS >= 0 and DT > 0");
    // A longer frame plays as the longest one, so the time waited would not be SECONDS.
    if (dt > Game::max_frame_time)
        throw ScriptError("wait: frames of " + s.word(2) + " s are longer than a frame can be (1/3 s)");
    // The fewest frames whose time reaches SECONDS, with a hair of tolerance for decimal steps
    // (1 / (1/60) is not exactly 60 in floats). Worked out in double, so no count is undefined.
    double n = std::ceil(static_cast<double>(seconds) / static_cast<double>(dt) - 1e-4);
    if (n > std::numeric_limits<int32_t>::max())
        throw ScriptError("wait: " + s.word(1) + " s in frames of " + (s.words.size() > 2 ? s.word(2) : "1/60") +
                          " s is more than 2147483647 frames");
    s.frames(n > 0.0 ? static_cast<int64_t>(n) : 0, dt);
}

void press_button(Session& s) { press(s.c.game, s.object(s.word(1))); }

void tap(Session& s) { s.c.game.tap(s.object(s.word(1))); }

void back(Session& s) { s.c.game.press_back(); }

void call(Session& s) {
    Component& comp = s.component(s.word(1), s.word(2));
    const OperationInfo* op = comp.type().operation(s.word(3));
    if (!op) throw ScriptError(s.word(2) + " has no operation " + s.word(3));
    FieldValue arg;
    std::string error;
    if (s.words.size() > 4 && !from_json(loose_json(s.rest(4)), op->argument, objects_of(s.c.game), arg, error))
        throw ScriptError(s.word(3) + ": " + error);
    if (!s.c.game.call(s.object(s.word(1)), s.word(2), s.word(3), arg, error)) throw ScriptError(error);
}

void put(Session& s) {
    SceneObject& o = s.object(s.word(1));
    Vec3 p;
    if (s.words.size() == 3) {
        if (s.word(2).empty() || s.word(2)[0] != '@') throw ScriptError("usage: put PATH X Y | put PATH @OTHER");
        p = s.object(s.word(2).substr(1)).position();
    } else {
        p = {script_float(s.word(2)), script_float(s.word(3)), 0.0f};
    }
    checked_transform(s, o, [&] { o.set_position({p.x, p.y, o.position().z}); });
}

void set(Session& s) {
    Component& comp = s.component(s.word(1), s.word(2));
    const FieldInfo* f = comp.type().field(s.word(3));
    if (!f) throw ScriptError(s.word(2) + " has no field " + s.word(3));
    FieldValue v;
    std::string error;
    if (!from_json(loose_json(s.rest(4)), f->kind, objects_of(s.c.game), v, error))
        throw ScriptError(s.word(3) + ": " + error);
    f->set(comp, v);
}

void show_or_hide(Session& s) { s.object(s.word(1)).set_active(s.word(0) == "show"); }

void resize(Session& s) {
    SceneObject& o = s.object(s.word(1));
    float x = script_float(s.word(2)), y = script_float(s.word(3));
    checked_transform(s, o, [&] { o.set_local_scale({x, y, o.local_scale().z}); });
}

void screenshot(Session& s) {
    std::string error;
    if (!s.c.screenshot) throw ScriptError("screenshot: no renderer in this run");
    if (!s.c.screenshot(s.c.game, s.word(1), error)) throw ScriptError("screenshot: " + error);
    s.print_line(json{{"screenshot", s.word(1)}});
}

void print(Session& s) {
    std::string what = s.rest(1);
    s.print_line(json{{"print", what}, {"value", evaluate(s, what)}});
}

/// `value` below (op '<') or above (op '>') `bound`: numbers, or points element by element.
bool json_bounded(const json& value, const json& bound, char op) {
    auto holds = [op](const json& v, const json& b) {
        if (!v.is_number() || !b.is_number()) return false;
        return op == '<' ? v.get<double>() < b.get<double>() : v.get<double>() > b.get<double>();
    };
    if (bound.is_number()) return holds(value, bound);
    if (!bound.is_array() || !value.is_array() || bound.size() != value.size() || bound.empty()) return false;
    for (size_t i = 0; i < bound.size(); ++i)
        if (!holds(value[i], bound[i])) return false;
    return true;
}

void expect(Session& s) {
    std::string body = s.line.substr(s.words[0].start + s.word(0).size());
    // "=" matches a value; "<" and ">" bound a number or a point (a feel figure, a time).
    char op = '=';
    auto eq = body.find(" = ");
    for (char c : {'<', '>'})
        if (eq == std::string::npos && (eq = body.find(std::string(" ") + c + " ")) != std::string::npos) op = c;
    if (eq == std::string::npos) throw ScriptError("usage: expect WHAT = VALUE (or < BOUND, > BOUND)");
    std::string what = trim(body.substr(0, eq));
    json expected = json::parse(trim(body.substr(eq + 3)), nullptr, false);
    if (expected.is_discarded()) throw ScriptError("expect: VALUE is not JSON");
    json value = evaluate(s, what);
    bool ok = op == '=' ? json_matches(value, expected) : json_bounded(value, expected, op);
    s.print_line(json{{"expect", what}, {"value", value}, {"ok", ok}});
    if (!ok) s.failed = true;
}

void seed(Session& s) {
    int32_t n = script_int(s.word(1));
    if (n < 0) throw ScriptError("seed needs N >= 0");
    s.c.game.seed_random(static_cast<unsigned>(n));
}

void toggle(Session& s) {
    SceneObject& o = s.object(s.word(1));
    if (!o.toggle) throw ScriptError(s.word(1) + " has no toggle");
    if (s.word(2) != "on" && s.word(2) != "off") throw ScriptError("usage: toggle PATH on|off");
    // Its bindings run only when the value changes; a hidden toggle takes no click.
    set_toggle(s.c.game, o, s.word(2) == "on");
}

void choose(Session& s) {
    SceneObject& o = s.object(s.word(1));
    if (!o.dropdown) throw ScriptError(s.word(1) + " has no dropdown");
    int32_t index = script_int(s.word(2));
    size_t options = o.dropdown->options.size();
    if (index < 0 || static_cast<size_t>(index) >= options)
        throw ScriptError("choose: " + s.word(1) + " has " + std::to_string(options) + " options, from 0");
    choose_option(s.c.game, o, index);
}

void timescale(Session& s) {
    float scale = script_float(s.word(1));
    if (scale < 0.0f) throw ScriptError("timescale needs X >= 0");
    s.c.game.set_time_scale(scale);
}

void ad(Session& s) {
    AdDriver& ads = s.c.game.ad_driver();
    const std::string& what = s.word(1);
    if (what == "ready") ads.set_ready(true);
    else if (what == "unready") ads.set_ready(false);
    else if (what == "finished") ads.set_next_result(ShowResult::Finished);
    else if (what == "skipped") ads.set_next_result(ShowResult::Skipped);
    else if (what == "failed") ads.set_next_result(ShowResult::Failed);
    else if (what == "close") ads.close();
    else throw ScriptError("usage: ad ready|unready|finished|skipped|failed|close");
}

void social(Session& s) {
    ScriptedSocialNetwork& network = s.c.social;
    const std::string& what = s.word(1);
    if (what == "hide" || what == "show") {
        s.need(2, 2, "social hide|show");
        network.set_game_shown(what == "show");
    } else if (what == "answer") {
        s.need(3, std::numeric_limits<size_t>::max(), "social answer TEXT");
        network.graph_answer = s.rest(2);
    } else if (what == "fail-init") {
        s.need(2, 2, "social fail-init");
        network.init_succeeds = false;
    } else {
        throw ScriptError("usage: social hide|show|answer TEXT|fail-init");
    }
}

/// Plays the kept best run of a level, as "Watch best run" does (a refusal is logged).
void replay(Session& s) {
    RunDesk* desk = s.c.game.run_desk();
    if (!desk) throw ScriptError("replay: this game keeps no runs");
    desk->watch_best_run(script_int(s.word(1)));
}

}  // namespace

const std::vector<Command>& console_commands() {
    constexpr size_t any = std::numeric_limits<size_t>::max();
    static const std::vector<Command> commands = {
        {"fresh", 1, 1, "fresh", fresh},
        {"pref", 4, any, "pref KEY int|float|string VALUE", pref},
        {"open", 2, 2, "open NAME|INDEX", open},
        {"device", 2, 2, "device desktop|handheld", device},
        {"axes", 3, 3, "axes H V", axes},
        {"accel", 4, 4, "accel X Y Z", accel},
        {"tick", 1, 3, "tick [N] [DT]", tick},
        {"wait", 2, 3, "wait SECONDS [DT]", wait},
        {"press", 2, 2, "press PATH", press_button},
        {"back", 1, 1, "back", back},
        {"call", 4, any, "call PATH CLASS OPERATION [ARG]", call},
        {"tap", 2, 2, "tap PATH", tap},
        {"put", 3, 4, "put PATH X Y | put PATH @OTHER", put},
        {"set", 5, any, "set PATH CLASS FIELD VALUE", set},
        {"show", 2, 2, "show|hide PATH", show_or_hide},
        {"hide", 2, 2, "show|hide PATH", show_or_hide},
        {"resize", 4, 4, "resize PATH X Y", resize},
        {"screenshot", 2, 2, "screenshot FILE.png", screenshot},
        {"print", 2, any, "print WHAT", print},
        {"expect", 1, any, "expect WHAT = VALUE", expect},
        {"seed", 2, 2, "seed N", seed},
        {"toggle", 3, 3, "toggle PATH on|off", toggle},
        {"choose", 3, 3, "choose PATH INDEX", choose},
        {"timescale", 2, 2, "timescale X", timescale},
        {"ad", 2, 2, "ad ready|unready|finished|skipped|failed|close", ad},
        {"social", 2, any, "social hide|show|answer TEXT|fail-init", social},
        {"replay", 2, 2, "replay LEVEL", replay},
    };
    return commands;
}

}  // namespace marbelo
