// What `print` and `expect` can show, one entry each (docs/console.md). A subject about an
// object is null when there is no such object, or when it lacks the part asked about.
#include <cmath>
#include <functional>
#include <limits>

#include "core/component.h"
#include "core/rewarded_video.h"
#include "core/scene_object.h"
#include "engine/console/console_session.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/scene/json_values.h"
#include "engine/store/sqlite_store.h"

namespace marbelo {

using nlohmann::json;

namespace {

// Turns a line such as "speed ball" into a JSON value read from the running game and its services.
// The line is split into words, and the first is looked up in a table of object subjects, then in
// a table of general ones, and last offered to the control and edit subjects. Table entries pair a
// name with a function, and word counts are checked before that function runs, so it can index its
// words freely. Most reads change nothing, but the subjects that list news move a counter in the
// session, so printing one twice gives the later lines only.
float normalized_degrees(float d) {
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270 in the
    // next step.
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added in float, so
    // it is brought back to 0 here.
    if (r >= 360.0f - 1e-5f) r = 0.0f;
    return r;
}

json point_json(Vec2 p) { return json::array({float_json(p.x), float_json(p.y)}); }

json color_json(Color c) { return json::array({float_json(c.r), float_json(c.g), float_json(c.b), float_json(c.a)}); }

const char* shape_name(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Box: return "box";
        case SpriteShape::RoundedBox: return "rounded_box";
        case SpriteShape::Circle: return "circle";
        case SpriteShape::Polygon: return "polygon";
        case SpriteShape::Star: return "star";
        case SpriteShape::Image: return "image";
    }
    // Reached only by a value outside the cases above. With no default in the switch, compilers
    // that check enum switches can point out a newly added shape.
    return "?";
}

const char* body_type_name(BodyType type) {
    switch (type) {
        case BodyType::Dynamic: return "dynamic";
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Static: return "static";
    }
    return "?";
}

// Tries float, then int32_t, and takes what is left as a string. A new alternative in the store's
// Value needs its own branch, as std::get throws on any other type.
json store_value(const SqliteStore::Value& value) {
    if (const float* f = std::get_if<float>(&value)) return float_json(*f);
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    return std::get<std::string>(value);
}

// Visits an object before its children, depth first. A destroyed object ends the walk there, so
// its whole subtree is skipped even if the children are not marked themselves. Inactive objects
// are still visited.
void visit_live(const SceneObject& o, const std::function<void(const SceneObject&)>& fn) {
    if (o.destroyed()) return;
    fn(o);
    for (auto& c : o.children()) visit_live(*c, fn);
}

// --- Subjects of one object: `WHAT PATH` --------------------------------------------------

json text_of(SceneObject& o) { return o.text ? json(o.text->text) : json(nullptr); }
// An object without a body gives null, which a script can tell apart from a resting body's zero
// velocity.
json velocity_of(SceneObject& o) { return o.body() ? point_json(o.body()->velocity()) : json(nullptr); }
// The magnitude of the velocity, without direction: (3, -4) gives 5.
json speed_of(SceneObject& o) { return o.body() ? float_json(length(o.body()->velocity())) : json(nullptr); }
json interactable_of(SceneObject& o) { return o.button ? json(o.button->interactable) : json(nullptr); }
json bodytype_of(SceneObject& o) { return o.body() ? json(body_type_name(o.body()->type())) : json(nullptr); }

json constraints_of(SceneObject& o) {
    if (!o.body()) return nullptr;
    BodyConstraints c = o.body()->constraints();
    return {{"freeze_x", c.freeze_x}, {"freeze_y", c.freeze_y}, {"freeze_rotation", c.freeze_rotation}};
}

// The keys depend on the shape: an Image sprite has "image" and "color", any other has "shape" and
// "color". As images are handled first, shape_name is not asked about them from here.
json sprite_of(SceneObject& o) {
    if (!o.sprite) return nullptr;
    if (o.sprite->shape == SpriteShape::Image) return {{"image", o.sprite->image}, {"color", color_json(o.sprite->color)}};
    return {{"shape", shape_name(o.sprite->shape)}, {"color", color_json(o.sprite->color)}};
}

// value is a plain function pointer, so a lambda in the table must not capture. It takes a
// reference because evaluate has already turned a missing object into null.
struct ObjectSubject {
    const char* name;
    json (*value)(SceneObject& o);
};

// Each entry takes exactly one path after its name. "order" and "sibling" give the same number,
// the sibling index.
const ObjectSubject object_subjects[] = {
    {"active", [](SceneObject& o) { return json(o.active_self()); }},
    {"text", text_of},
    {"tag", [](SceneObject& o) { return json(o.tag); }},
    {"pos", [](SceneObject& o) { return point_json(xy(o.position())); }},
    {"scale", [](SceneObject& o) { return point_json(xy(o.local_scale())); }},
    {"rot", [](SceneObject& o) { return float_json(normalized_degrees(o.rotation())); }},
    {"velocity", velocity_of},
    {"speed", speed_of},
    {"interactable", interactable_of},
    {"bodytype", bodytype_of},
    {"constraints", constraints_of},
    {"order", [](SceneObject& o) { return json(o.sibling_index()); }},
    {"sibling", [](SceneObject& o) { return json(o.sibling_index()); }},
    {"sprite", sprite_of},
};

// --- Other subjects ----------------------------------------------------------------------

using Words = std::vector<Token>;

// The type word picks the store's getter, and its match is exact; any other word is a script
// error, not null.
json pref_value(Session& s, const Words& t) {
    if (t[1].text == "int") return s.c.store.get_int(t[2].text);
    if (t[1].text == "float") return float_json(s.c.store.get_float(t[2].text));
    if (t[1].text == "string") return s.c.store.get_string(t[2].text);
    throw ScriptError("pref type must be int, float or string");
}

// Gathers the entries into a JSON object, whose keys nlohmann::json keeps sorted, so the printed
// order does not depend on the store's.
json keys_value(Session& s, const Words&) {
    json all = json::object();
    for (const auto& entry : s.c.store.entries()) all[entry.first] = store_value(entry.second);
    return all;
}

json field_value(Session& s, const Words& t) {
    Component& comp = s.component(t[1].text, t[2].text);
    // The field is found by name through the component's type information. An unknown one is an
    // error here, where a missing object in enabled or routines gives null.
    const FieldInfo* f = comp.type().field(t[3].text);
    if (!f) throw ScriptError(t[2].text + " has no field " + t[3].text);
    return to_json(f->get(comp));
}

json enabled_value(Session& s, const Words& t) {
    SceneObject* o = s.c.game.find_any(t[1].text);
    if (!o) return nullptr;
    // "sprite" and "animator" are members of the object, not components, so they are tested before
    // the component lookup. A component with either name would be hidden by them.
    if (t[2].text == "sprite") return o->sprite ? json(o->sprite->enabled) : json(nullptr);
    if (t[2].text == "animator") return o->animator ? json(o->animator->enabled) : json(nullptr);
    Component* c = o->component(t[2].text);
    return c ? json(c->enabled()) : json(nullptr);
}

// A missing object and a missing component both give null, while a component with no routines
// gives 0.
json routines_value(Session& s, const Words& t) {
    SceneObject* o = s.c.game.find_any(t[1].text);
    Component* c = o ? o->component(t[2].text) : nullptr;
    return c ? json(c->routine_count()) : json(nullptr);
}

json count_value(Session& s, const Words& t) {
    size_t n = 0;
    // Walks every root's tree and compares whole names, not paths. Two stars named "star" under
    // different parents count as 2, and no match gives 0.
    for (auto& r : s.c.game.roots())
        visit_live(*r, [&](const SceneObject& o) { n += o.name == t[1].text ? 1 : 0; });
    return n;
}

json exists_value(Session& s, const Words& t) { return s.c.game.find_any(t[1].text) != nullptr; }

/// The ad network: whether a video is ready, and the countdown of the one playing (null: none).
json ad_value(Session& s, const Words&) {
    AdDriver& ads = s.c.game.ad_driver();
    auto playing = ads.playback();
    return {{"ready", ads.is_ready(rewarded_placement)},
            {"playing", playing ? json(playing->seconds_left()) : json(nullptr)}};
}

/// The lines of a growing list since the last print of it. `seen` counts every line ever
/// printed or passed; `dropped` lines went from the front of the list (it keeps the latest only).
json news(const std::vector<std::string>& all, size_t& seen, size_t dropped = 0) {
    json lines = json::array();
    // Positions in seen count from the very first line, those in all from the oldest line kept.
    // With seen 5, dropped 3 and 4 lines kept, it starts at index 2 and gives the last two. If
    // seen is below dropped, the subtraction would wrap around, so it starts at 0 and the lost
    // lines are passed over.
    for (size_t i = seen > dropped ? seen - dropped : 0; i < all.size(); ++i) lines.push_back(all[i]);
    // The total so far, 3 + 4 = 7 in that case, so a second print with nothing new gives an empty
    // array.
    seen = dropped + all.size();
    return lines;
}

/// The best run of a level: {"score","time","stars"}, or null when none is kept.
json best_value(Session& s, const Words& t) {
    RunDesk* desk = s.c.game.run_desk();
    auto best = desk ? desk->best_run(script_int(t[1].text)) : std::nullopt;
    if (!best) return nullptr;
    return {{"score", best->score}, {"time", float_json(best->time)}, {"stars", best->stars}};
}

// Null stands both for a game without a run desk and for a desk that has no ghost position at the
// moment.
json ghost_value(Session& s, const Words&) {
    RunDesk* desk = s.c.game.run_desk();
    auto at = desk ? desk->ghost_position() : std::nullopt;
    return at ? point_json(*at) : json(nullptr);
}

// Word limits include the subject's own name: "pref int KEY" is three. A function may read t only
// up to min_words - 1 without checking the size itself.
struct Subject {
    const char* name;
    size_t min_words;
    size_t max_words;
    const char* usage;
    json (*value)(Session& s, const Words& t);
};

const Subject subjects[] = {
    {"pref", 3, 3, "pref int|float|string KEY", pref_value},
    {"keys", 1, 1, "keys", keys_value},
    {"field", 4, 4, "field PATH CLASS FIELD", field_value},
    {"exists", 2, 2, "exists PATH", exists_value},
    {"enabled", 3, 3, "enabled PATH CLASS|sprite|animator", enabled_value},
    {"routines", 3, 3, "routines PATH CLASS", routines_value},
    {"count", 2, 2, "count NAME", count_value},
    {"theme", 1, 1, "theme", [](Session& s, const Words&) { return json(s.c.game.theme()); }},
    {"timescale", 1, 1, "timescale", [](Session& s, const Words&) { return float_json(s.c.game.time_scale()); }},
    {"scene", 1, 1, "scene",
     [](Session& s, const Words&) { return json{{"name", s.c.game.scene_name()}, {"index", s.c.game.build_index()}}; }},
    {"log", 1, 1, "log", [](Session& s, const Words&) { return news(s.c.app.log_lines, s.log_seen, s.c.app.log_lines_dropped); }},
    {"sounds", 1, 1, "sounds", [](Session& s, const Words&) { return news(s.c.audio.played, s.sounds_seen, s.c.audio.dropped); }},
    {"url", 1, 1, "url", [](Session& s, const Words&) { return json(s.c.app.last_url); }},
    {"ads", 1, 1, "ads",
     [](Session& s, const Words&) { return news(s.c.game.ad_driver().placements_shown(), s.ads_seen); }},
    {"ad", 1, 1, "ad", ad_value},
    {"social", 1, 1, "social",
     [](Session& s, const Words&) { return news(s.c.social.calls, s.social_seen); }},
    {"frames", 1, 1, "frames", [](Session& s, const Words&) { return json(s.frames_run); }},
    {"best", 2, 2, "best LEVEL", best_value},
    {"ghost", 1, 1, "ghost", ghost_value},
    {"watching", 1, 1, "watching",
     [](Session& s, const Words&) { return json(s.c.game.run_desk() && s.c.game.run_desk()->watching()); }},
    {"saves", 1, 1, "saves",
     [](Session& s, const Words&) { return json(s.c.store.committed_transactions() - s.saves_at_start); }},
};

}  // namespace

// Also called by control_subject, whose "tilt" asks for a field of the ball; that inner call is
// answered by the subject table and does not come back round.
json evaluate(Session& s, const std::string& what) {
    Words t = tokenize(what);
    // Must stay ahead of t[0], which an empty line does not have.
    if (t.empty()) throw ScriptError("nothing to print");
    const std::string& w = t[0].text;
    // The first match wins and this table is searched first, so a name used in both tables would
    // be answered here.
    for (const ObjectSubject& subject : object_subjects) {
        if (w != subject.name) continue;
        if (t.size() != 2) throw ScriptError("usage: " + w + " PATH");
        SceneObject* o = s.c.game.find_any(t[1].text);
        // A wrong word count is an error, but an unknown path gives null.
        return o ? subject.value(*o) : json(nullptr);
    }
    for (const Subject& subject : subjects) {
        if (w != subject.name) continue;
        if (t.size() < subject.min_words || t.size() > subject.max_words)
            throw ScriptError(std::string("usage: ") + subject.usage);
        return subject.value(s, t);
    }
    // These two answer with an empty optional for words that are not theirs, so the search goes
    // on. A JSON null is a real answer and still counts as found, since the optional holds it.
    if (auto value = control_subject(s, t)) return *value;
    if (auto value = edit_subject(s, t)) return *value;
    throw ScriptError("cannot print \"" + w + "\"");
}

}  // namespace marbelo
