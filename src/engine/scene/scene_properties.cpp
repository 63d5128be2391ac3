/*
 * Turns the JSON under an object's component keys into members of that SceneObject, and copies
 * those same members between objects. Both jobs run off one table, where a row ties a key to the
 * function that reads it and the function that copies it. A reader fills a default value from the
 * keys present, sends mistakes to the shared SceneReader with a path prefix built from `c.where`,
 * and writes the result to `c.object`. A mistake does not stop the reading, so one pass can report
 * several, and the object may be half filled when errors were reported.
 */
#include "engine/scene/scene_properties.h"

#include <cstring>
#include <utility>

namespace marbelo {

using nlohmann::json;

namespace {

/// The property's value as an object, or an error line naming it.
bool is_object(PropertyContext& c, const json& value, const std::string& w) {
    if (value.is_object()) return true;
    c.reader.error(w, "expected an object");
    return false;
}

/// A name picked from a fixed list; the error names the choices.
template <class T, size_t N>
void choice(PropertyContext& c, const json& j, const char* key, const std::pair<const char*, T> (&options)[N], T& out,
            const std::string& w, const std::string& expected) {
    std::string name;
    // An absent key is not an error: `out` keeps the default its struct gave it. The test must
    // also come before `j[key]`, since indexing a const json object with a missing key is
    // undefined.
    if (!j.contains(key)) return;
    if (j[key].is_string()) {
        name = j[key].get<std::string>();
        for (auto& option : options)
            if (name == option.first) {
                out = option.second;
                return;
            }
    }
    // Reached both for a value that is not a string and for a string that matches no option; `out`
    // is unchanged in either case. Names are compared exactly, so "Static" is refused where
    // "static" is accepted.
    c.reader.error(w, std::string(key) + ": " + expected);
}

// When the value is not an object, `body_def` is left as it was, so a malformed body does not add
// a default one. The sprite, text and widget readers differ here: they store a default even then.
void read_body(PropertyContext& c, const json& b) {
    std::string w = c.where + ": body";
    if (!is_object(c, b, w)) return;
    SceneReader& r = c.reader;
    r.allow(b, w, {"type", "gravity_scale", "linear_damping", "angular_damping", "freeze_x", "freeze_y",
                   "freeze_rotation", "bullet"});
    static const std::pair<const char*, BodyType> types[] = {
        {"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}};
    BodyDef def;
    choice(c, b, "type", types, def.type, w, "expected \"dynamic\", \"kinematic\" or \"static\"");
    r.number(b, "gravity_scale", def.gravity_scale, w);
    r.number(b, "linear_damping", def.linear_damping, w);
    r.number(b, "angular_damping", def.angular_damping, w);
    r.flag(b, "freeze_x", def.constraints.freeze_x, w);
    r.flag(b, "freeze_y", def.constraints.freeze_y, w);
    r.flag(b, "freeze_rotation", def.constraints.freeze_rotation, w);
    r.flag(b, "bullet", def.bullet, w);
    // Stored even if a field above was refused; such an error is already in the reader's list.
    c.object.body_def = def;
}

void read_polygon_points(PropertyContext& c, const json& points, ColliderDef& def, const std::string& w) {
    // A list of the wrong length never enters the loop, so `def.points` stays empty. For a polygon
    // with 2 points the caller then adds "a polygon needs points" to the error given here.
    bool ok = points.is_array() && points.size() >= 3 && points.size() <= 8;
    // Stops at the first bad point, so a list yields at most one error however many of its points
    // are wrong.
    for (size_t i = 0; ok && i < points.size(); ++i) {
        Vec2 v;
        ok = SceneReader::point_value(points[i], v);
        def.points.push_back(v);
    }
    if (!ok) c.reader.error(w, "points: expected 3 to 8 points [x, y]");
}

// Serves both the "collider" key and each entry of "colliders". It appends to the object's list
// instead of replacing it, so an object that uses both keys gets the colliders of both.
void read_one_collider(PropertyContext& c, const json& j) {
    std::string w = c.where + ": collider";
    if (!is_object(c, j, w)) return;
    SceneReader& r = c.reader;
    r.allow(j, w, {"shape", "size", "radius", "points", "offset", "trigger", "density", "friction", "restitution"});
    static const std::pair<const char*, ColliderShape> shapes[] = {
        {"box", ColliderShape::Box}, {"circle", ColliderShape::Circle}, {"polygon", ColliderShape::Polygon}};
    ColliderDef def;
    choice(c, j, "shape", shapes, def.shape, w, "expected \"box\", \"circle\" or \"polygon\"");
    r.point(j, "size", def.size, nullptr, w, "[w, h]");
    r.point(j, "offset", def.offset, nullptr, w, "[x, y]");
    r.number(j, "radius", def.radius, w);
    if (j.contains("points")) read_polygon_points(c, j["points"], def, w);
    // Must follow the reading of both `shape` and `points`. It catches a polygon with no "points"
    // key at all, which nothing earlier reports; boxes and circles pass without points.
    if (def.shape == ColliderShape::Polygon && def.points.size() < 3) r.error(w, "a polygon needs points");
    r.flag(j, "trigger", def.trigger, w);
    r.number(j, "density", def.density, w);
    r.number(j, "friction", def.friction, w);
    r.number(j, "restitution", def.restitution, w);
    c.object.colliders.push_back(def);
}

void read_colliders(PropertyContext& c, const json& list) {
    if (!list.is_array()) {
        c.reader.error(c.where, "colliders: expected a list");
        return;
    }
    // An entry that is not an object is reported and skipped, and the entries after it are still
    // read.
    for (auto& one : list) read_one_collider(c, one);
}

void read_sprite(PropertyContext& c, const json& s) {
    std::string w = c.where + ": sprite";
    Sprite sp;
    if (is_object(c, s, w)) {
        SceneReader& r = c.reader;
        r.allow(s, w, {"shape", "size", "color", "order", "image", "points", "ui", "enabled"});
        static const std::pair<const char*, SpriteShape> shapes[] = {
            {"box", SpriteShape::Box},         {"rounded_box", SpriteShape::RoundedBox}, {"circle", SpriteShape::Circle},
            {"polygon", SpriteShape::Polygon}, {"star", SpriteShape::Star},              {"image", SpriteShape::Image}};
        // Splits the two ways a shape can be wrong, so that the message can quote a misspelt name
        // but ask for a name when the value is, say, a number.
        bool named = s.contains("shape") && s["shape"].is_string();
        std::string shape = named ? s["shape"].get<std::string>() : "";
        choice(c, s, "shape", shapes, sp.shape, w, named ? "unknown shape \"" + shape + "\"" : "expected a shape name");
        r.point(s, "size", sp.size, nullptr, w, "[w, h]");
        r.color(s, "color", sp.color, w);
        r.whole(s, "order", sp.sorting_order, w);
        // Must come after the shape is chosen, because an image wins over it: {"shape": "circle",
        // "image": "a"} ends as SpriteShape::Image. An image alone is therefore enough, with no
        // "shape" key.
        if (r.text(s, "image", sp.image, w)) sp.shape = SpriteShape::Image;
        if (s.contains("points")) {
            bool ok = s["points"].is_array();
            // A value that is not a list is swapped for an empty array, so the loop does nothing
            // and only the error below is given. The conditional makes a temporary, which the
            // range-for keeps alive until the loop ends.
            for (auto& p : ok ? s["points"] : json::array()) {
                Vec2 v;
                // A bad point is left out while later good ones are still kept, and a single error
                // covers them all. Unlike collider points, no count is enforced here.
                if (SceneReader::point_value(p, v)) sp.points.push_back(v);
                else ok = false;
            }
            if (!ok) r.error(w, "points: expected [x, y] points");
        }
        r.flag(s, "ui", sp.ui, w);
        r.flag(s, "enabled", sp.enabled, w);
    }
    c.object.sprite = sp;
}

void read_text(PropertyContext& c, const json& t) {
    std::string w = c.where + ": text";
    TextLabel label;
    // A bare string is shorthand: "text": "Hi" gives the same label as "text": {"text": "Hi"},
    // with all other fields at their defaults.
    if (t.is_string()) {
        label.text = t.get<std::string>();
    } else if (t.is_object()) {
        SceneReader& r = c.reader;
        r.allow(t, w, {"text", "size", "color", "align", "tr", "en"});
        r.text(t, "text", label.text, w);
        r.text(t, "tr", label.tr, w);
        r.text(t, "en", label.en, w);
        r.number(t, "size", label.size, w);
        r.color(t, "color", label.color, w);
        static const std::pair<const char*, TextAlign> aligns[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        choice(c, t, "align", aligns, label.align, w, "expected left, center or right");
    } else {
        c.reader.error(w, "expected a string or an object");
    }
    c.object.text = label;
}

/// Buttons, toggles and dropdowns: their own state, then their bindings under `event`.
template <class Widget>
void read_widget(PropertyContext& c, const json& j, const char* kind, std::optional<Widget>& slot,
                 std::initializer_list<const char*> keys, const char* event, std::vector<Binding> Widget::*bindings,
                 void (*read_state)(PropertyContext&, const json&, Widget&, const std::string&)) {
    std::string w = c.where + ": " + kind;
    // Filled before the type check, so the widget exists even when its JSON is wrong, and so that
    // the state and the bindings below can be written in place through `*slot`. Any widget already
    // in the slot is replaced.
    slot = Widget{};
    if (!is_object(c, j, w)) return;
    c.reader.allow(j, w, keys);
    read_state(c, j, *slot, w);
    // The binding list is reached through a pointer to member, which lets one template serve
    // `on_click` and `on_changed`. Errors inside it carry a path ending such as "button.on_click".
    if (j.contains(event)) c.bindings(j[event], w + "." + event, (*slot).*bindings);
}

// `Button` is given explicitly because a lambda cannot be deduced as a function pointer. The
// lambda must capture nothing, or it would no longer convert to the `read_state` parameter.
void read_button(PropertyContext& c, const json& j) {
    read_widget<Button>(c, j, "button", c.object.button, {"interactable", "back", "main", "on_click"},
                        "on_click", &Button::on_click,
                        [](PropertyContext& pc, const json& b, Button& button, const std::string& w) {
                            pc.reader.flag(b, "interactable", button.interactable, w);
                            pc.reader.flag(b, "back", button.back, w);
                            pc.reader.flag(b, "main", button.main, w);
                        });
}

void read_toggle(PropertyContext& c, const json& j) {
    read_widget<Toggle>(c, j, "toggle", c.object.toggle, {"on", "on_changed"}, "on_changed", &Toggle::on_changed,
                        [](PropertyContext& pc, const json& t, Toggle& toggle, const std::string& w) {
                            pc.reader.flag(t, "on", toggle.is_on, w);
                        });
}

void read_dropdown(PropertyContext& c, const json& j) {
    read_widget<Dropdown>(
        c, j, "dropdown", c.object.dropdown, {"value", "options", "on_changed"}, "on_changed", &Dropdown::on_changed,
        [](PropertyContext& pc, const json& d, Dropdown& dropdown, const std::string& w) {
            pc.reader.whole(d, "value", dropdown.value, w);
            if (!d.contains("options")) return;
            bool ok = d["options"].is_array();
            for (auto& opt : ok ? d["options"] : json::array()) {
                // Entries that are not strings are dropped, which moves later options to lower
                // indexes; the error below is reported whenever that happens.
                if (opt.is_string()) dropdown.options.push_back(opt.get<std::string>());
                else ok = false;
            }
            if (!ok) pc.reader.error(w, "options: expected strings");
        });
}

/// Whether two tracks' keys are the same bits: equal floats are not always (0 and -0).
bool same_bits(const std::vector<Keyframe>& a, const std::vector<Keyframe>& b) {
    // The sizes must match before the bytes are compared, or memcmp could read past the shorter
    // array. Empty vectors are answered first because their `data()` may be null. Comparing raw
    // bytes relies on Keyframe having no padding, so keep that true when adding fields.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Keyframe)) == 0);
}

void read_track(PropertyContext& c, const json& t, AnimationClip& clip, const std::string& w) {
    static const std::pair<const char*, AnimatedProperty> props[] = {
        {"x", AnimatedProperty::PositionX},       {"y", AnimatedProperty::PositionY},
        {"scale_x", AnimatedProperty::ScaleX},    {"scale_y", AnimatedProperty::ScaleY},
        {"rotation", AnimatedProperty::Rotation}, {"alpha", AnimatedProperty::ColorA},
        {"active", AnimatedProperty::Active}};
    AnimationTrack track;
    // A named object, because `o` refers to it for the rest of the function. A track that is not
    // an object, such as 5, is read as an empty one and so ends in the unknown property error
    // below.
    const json none = json::object();
    const json& o = t.is_object() ? t : none;
    std::string prop;
    if (o.contains("property") && !o["property"].is_string()) {
        c.reader.error(w, "tracks: property: expected a string");
    } else {
        if (o.contains("property")) prop = o["property"].get<std::string>();
        // A missing "property" leaves `prop` empty, which matches no name, so leaving it out is an
        // error too.
        bool found = false;
        for (auto& [n, v] : props)
            if (prop == n) track.property = v, found = true;
        if (!found) c.reader.error(w, "tracks: unknown property \"" + prop + "\"");
    }
    if (o.contains("child") && o["child"].is_string()) track.child = o["child"].get<std::string>();
    if (o.contains("keys")) {
        bool ok = o["keys"].is_array();
        for (auto& k : ok ? o["keys"] : json::array()) {
            Vec2 key;
            // The order of the tests matters: `key` must be parsed before its time, held in `x`,
            // is compared. Equal times are allowed, so 0, 0.5, 0.5 passes, while 0, 0.5, 0.2 fails
            // at the third key. After a failure nothing more is added, and the keys before it
            // stay.
            ok = ok && SceneReader::point_value(k, key) && (track.keys.empty() || key.x >= track.keys.back().time);
            if (ok) track.keys.push_back({key.x, key.y});
        }
        if (!ok) c.reader.error(w, "tracks: keys are [time, value] in time order");
    }
    // Must run before the push, while `back()` is still the previous track. An "x" track followed
    // by a "y" track with identical keys sets the flag on "y"; the first track of a clip never has
    // it. The flag describes the neighbour just before, so it goes stale if tracks are later
    // reordered, removed or given new keys.
    track.keys_as_before = !clip.tracks.empty() && same_bits(clip.tracks.back().keys, track.keys);
    clip.tracks.push_back(track);
}

void read_clip(PropertyContext& c, const json& s, AnimationClip& clip, const std::string& sw) {
    SceneReader& r = c.reader;
    r.allow(s, sw, {"duration", "loop", "tracks"});
    r.number(s, "duration", clip.duration, sw);
    r.flag(s, "loop", clip.loop, sw);
    if (!s.contains("tracks")) return;
    if (!s["tracks"].is_array()) {
        r.error(sw, "tracks: expected a list");
        return;
    }
    for (auto& t : s["tracks"]) read_track(c, t, clip, sw);
}

void read_states(PropertyContext& c, const json& states, Animator& anim, const std::string& w) {
    if (!states.is_object()) {
        c.reader.error(w, "states: expected an object");
        return;
    }
    for (auto it = states.begin(); it != states.end(); ++it) {
        std::string sw = w + ".states." + it.key();
        if (!it.value().is_object()) {
            c.reader.error(sw, "expected an object");
            // A state skipped here never enters `anim.states`, so a "default" that names it is
            // reported as well.
            continue;
        }
        AnimationClip clip;
        read_clip(c, it.value(), clip, sw);
        anim.states[it.key()] = clip;
    }
}

void read_animator(PropertyContext& c, const json& a) {
    std::string w = c.where + ": animator";
    Animator anim;
    if (is_object(c, a, w)) {
        SceneReader& r = c.reader;
        r.allow(a, w, {"enabled", "default", "states"});
        r.flag(a, "enabled", anim.enabled, w);
        // States come before "default", whose name is looked up among the states just read.
        if (a.contains("states")) read_states(c, a["states"], anim, w);
        if (a.contains("default")) {
            if (a["default"].is_string() && anim.states.count(a["default"].get<std::string>()))
                anim.default_state = a["default"].get<std::string>();
            else r.error(w, "default: not one of the states");
            // Starts the animator in its default state. If the name was refused, this is the value
            // Animator itself begins with.
            anim.state = anim.default_state;
        }
    }
    c.object.animator = anim;
}

void read_audio(PropertyContext& c, const json& a) {
    std::string w = c.where + ": audio";
    AudioSource source;
    if (is_object(c, a, w)) {
        c.reader.allow(a, w, {"sound", "play_on_show"});
        // The sound is required, unlike the optional keys of most readers here: an empty object is
        // an error.
        if (a.contains("sound") && a["sound"].is_string()) source.sound = a["sound"].get<std::string>();
        else c.reader.error(w, "sound: expected a sound name");
        c.reader.flag(a, "play_on_show", source.play_on_show, w);
    }
    c.object.audio = source;
}

// `age` is not an accepted key: a freshly read emitter has the default one, and a copied emitter
// has it reset by copy_particles.
void read_particles(PropertyContext& c, const json& p) {
    std::string w = c.where + ": particles";
    ParticleEmitter e;
    if (is_object(c, p, w)) {
        SceneReader& r = c.reader;
        r.allow(p, w, {"count", "lifetime", "speed", "size", "start_color", "end_color"});
        r.whole(p, "count", e.count, w);
        r.number(p, "lifetime", e.lifetime, w);
        r.number(p, "speed", e.speed, w);
        r.number(p, "size", e.size, w);
        r.color(p, "start_color", e.start_color, w);
        r.color(p, "end_color", e.end_color, w);
    }
    c.object.particles = e;
}

void read_camera(PropertyContext& c, const json& j) {
    std::string w = c.where + ": camera";
    Camera cam;
    if (is_object(c, j, w)) {
        c.reader.allow(j, w, {"half_height", "background"});
        c.reader.number(j, "half_height", cam.half_height, w);
        c.reader.color(j, "background", cam.background, w);
    }
    c.object.camera = cam;
}

// Taking the member as a template argument gives every field its own plain function, which is what
// a table row can hold. The assignment replaces the whole value, so a component missing in `from`
// is also cleared in `to`.
template <auto member>
void copy_member(const SceneObject& from, SceneObject& to) {
    to.*member = from.*member;
}

/// A copied emitter starts its own life.
void copy_particles(const SceneObject& from, SceneObject& to) {
    to.particles = from.particles;
    // The check is needed because the assignment above may have left `to` without an emitter.
    if (to.particles) to.particles->age = 0.0f;
}

}  // namespace

// Built once, on the first call, and valid until the program ends, so callers may keep the
// reference. A new component needs one row here to be both read and copied. "collider" and
// "colliders" share a member, which is thus copied twice; since copying assigns and does not
// append, two colliders stay two.
const std::vector<PropertyReader>& property_readers() {
    static const std::vector<PropertyReader> readers = {
        {"body", read_body, copy_member<&SceneObject::body_def>},
        {"collider", read_one_collider, copy_member<&SceneObject::colliders>},
        {"colliders", read_colliders, copy_member<&SceneObject::colliders>},
        {"sprite", read_sprite, copy_member<&SceneObject::sprite>},
        {"text", read_text, copy_member<&SceneObject::text>},
        {"button", read_button, copy_member<&SceneObject::button>},
        {"toggle", read_toggle, copy_member<&SceneObject::toggle>},
        {"dropdown", read_dropdown, copy_member<&SceneObject::dropdown>},
        {"animator", read_animator, copy_member<&SceneObject::animator>},
        {"audio", read_audio, copy_member<&SceneObject::audio>},
        {"particles", read_particles, copy_particles},
        {"camera", read_camera, copy_member<&SceneObject::camera>},
    };
    return readers;
}

// Overwrites the members named in the table and leaves the rest of `to` as it was.
void copy_properties(const SceneObject& from, SceneObject& to) {
    for (const PropertyReader& property : property_readers()) property.copy(from, to);
}

}  // namespace marbelo
