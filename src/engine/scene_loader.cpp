#include "engine/scene_loader.h"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace marbelo {

namespace {

using nlohmann::json;

/// A reference written as a path, resolved once the whole scene exists.
struct PendingRef {
    Component* component;
    const FieldInfo* field;
    json value;
    SceneObject* base;  // prefab instance that "~/" paths start from
    std::string where;
};

struct PendingBinding {
    std::vector<Binding>* list;
    size_t index;
    std::string target;
    SceneObject* base;
    std::string where;
};

class Loader {
public:
    Loader(World& world, const ComponentRegistry& registry, std::filesystem::path data_dir, std::string file,
           std::vector<std::string>& errors)
        : world_(world), registry_(registry), data_dir_(std::move(data_dir)), file_(std::move(file)), errors_(errors) {}

    bool load(const json& doc, LoadedScene& out);

private:
    void error(const std::string& where, const std::string& what) { errors_.push_back(file_ + ": " + where + ": " + what); }
    void allow(const json& j, const std::string& where, std::initializer_list<const char*> keys);

    std::unique_ptr<SceneObject> build(const json& node, const std::string& parent_path, SceneObject* base, int depth);
    void read_node(SceneObject& o, const json& node, const std::string& where, SceneObject* base, int depth);
    void read_transform(SceneObject& o, const json& node, const std::string& where);
    void read_components(SceneObject& o, const json& list, const std::string& where, SceneObject* base);
    void set_field(Component& c, const std::string& name, const json& value, const std::string& where, SceneObject* base);
    void apply_overrides(SceneObject& o, const json& set, const std::string& where, SceneObject* base);
    void read_bindings(const json& list, const std::string& where, SceneObject* base, std::vector<Binding>& out);

    bool num(const json& j, const char* key, float& out, const std::string& where);
    bool boolean(const json& j, const char* key, bool& out, const std::string& where);
    bool point(const json& j, Vec2& out);
    bool color(const json& j, const char* key, Color& out, const std::string& where);

    SceneObject* resolve(const std::string& path, SceneObject* base) const;
    void resolve_all();

    World& world_;
    const ComponentRegistry& registry_;
    std::filesystem::path data_dir_;
    std::string file_;
    std::vector<std::string>& errors_;
    std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
};

std::string join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

void Loader::allow(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) error(where, "unknown property \"" + it.key() + "\"");
    }
}

bool Loader::num(const json& j, const char* key, float& out, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_number()) {
        error(where, std::string(key) + ": expected a number");
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool Loader::boolean(const json& j, const char* key, bool& out, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) {
        error(where, std::string(key) + ": expected true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool Loader::point(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool Loader::color(const json& j, const char* key, Color& out, const std::string& where) {
    if (!j.contains(key)) return false;
    const json& c = j[key];
    if (!c.is_array() || c.size() < 3 || c.size() > 4) {
        error(where, std::string(key) + ": expected [r, g, b] or [r, g, b, a]");
        return false;
    }
    for (auto& v : c)
        if (!v.is_number()) {
            error(where, std::string(key) + ": expected numbers");
            return false;
        }
    out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f};
    return true;
}

bool Loader::load(const json& doc, LoadedScene& out) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error("(scene)", "expected {\"objects\": [...]}");
        return false;
    }
    allow(doc, "(scene)", {"objects", "comment", "theme", "solution"});  // the route: app/solution.h
    if (doc.contains("theme")) {
        if (doc["theme"].is_number_integer() && (doc["theme"] == 1 || doc["theme"] == 2)) out.theme = doc["theme"];
        else error("(scene)", "theme: expected 1 or 2");
    }
    roots_ = &out.roots;
    for (auto& node : doc["objects"])
        if (auto o = build(node, "", nullptr, 0)) out.roots.push_back(std::move(o));
    resolve_all();
    return errors_.empty();
}

std::unique_ptr<SceneObject> Loader::build(const json& node, const std::string& parent_path, SceneObject* base,
                                           int depth) {
    if (depth > 32) {
        error(parent_path, "objects nested too deep (a prefab that includes itself?)");
        return nullptr;
    }
    if (!node.is_object()) {
        error(parent_path.empty() ? "(scene)" : parent_path, "an object must be a JSON object");
        return nullptr;
    }
    if (node.contains("prefab")) {
        std::string where = join(parent_path, node.value("name", std::string("(prefab)")));
        if (!node["prefab"].is_string()) {
            error(where, "prefab: expected a file name");
            return nullptr;
        }
        allow(node, where, {"prefab", "name", "tag", "active", "position", "rotation", "scale", "set", "comment"});
        std::filesystem::path file = data_dir_ / node["prefab"].get<std::string>();
        // A test set or a mod may reuse the game's own prefabs without copying them.
        if (!std::filesystem::exists(file)) file = std::filesystem::path(MARBELO_SOURCE_ASSETS) / node["prefab"].get<std::string>();
        std::ifstream in(file);
        json prefab = in ? json::parse(in, nullptr, false) : json();
        if (!in || prefab.is_discarded() || !prefab.is_object()) {
            error(where, "prefab " + node["prefab"].get<std::string>() + ": missing or not a JSON object");
            return nullptr;
        }
        // The prefab's own errors name the prefab file, so a designer knows where to look.
        std::string outer_file = file_;
        file_ = node["prefab"].get<std::string>();
        auto object = std::make_unique<SceneObject>(world_, prefab.value("name", std::string("Prefab")));
        std::string path = join(parent_path, object->name);
        read_node(*object, prefab, path, object.get(), depth);
        file_ = outer_file;
        if (node.contains("name")) {
            if (node["name"].is_string()) object->name = node["name"];
            else error(where, "name: expected a string");
        }
        where = join(parent_path, object->name);
        read_transform(*object, node, where);
        if (node.contains("set")) apply_overrides(*object, node["set"], where, base);
        return object;
    }
    if (!node.contains("name") || !node["name"].is_string()) {
        error(join(parent_path, "(unnamed)"), "name: every object needs a string name");
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>(world_, node["name"].get<std::string>());
    read_node(*object, node, join(parent_path, object->name), base, depth);
    return object;
}

void Loader::read_transform(SceneObject& o, const json& node, const std::string& where) {
    if (node.contains("tag")) {
        if (node["tag"].is_string()) o.tag = node["tag"];
        else error(where, "tag: expected a string");
    }
    bool active = true;
    if (boolean(node, "active", active, where)) o.set_active(active);
    if (node.contains("position")) {
        Vec2 p;
        if (point(node["position"], p))
            o.set_local_position({p.x, p.y, node["position"].size() == 3 ? node["position"][2].get<float>() : 0.0f});
        else error(where, "position: expected [x, y] or [x, y, z]");
    }
    float r = 0.0f;
    if (num(node, "rotation", r, where)) o.set_rotation(r);
    if (node.contains("scale")) {
        Vec2 s;
        if (point(node["scale"], s))
            o.set_local_scale({s.x, s.y, node["scale"].size() == 3 ? node["scale"][2].get<float>() : 1.0f});
        else error(where, "scale: expected [x, y] or [x, y, z]");
    }
}

BodyType body_type(const std::string& s, bool& ok) {
    ok = true;
    if (s == "dynamic") return BodyType::Dynamic;
    if (s == "kinematic") return BodyType::Kinematic;
    if (s == "static") return BodyType::Static;
    ok = false;
    return BodyType::Static;
}

void Loader::read_node(SceneObject& o, const json& node, const std::string& where, SceneObject* base, int depth) {
    allow(node, where,
          {"name", "tag", "active", "position", "rotation", "scale", "body", "collider", "colliders", "sprite", "text",
           "button", "toggle", "dropdown", "animator", "audio", "particles", "camera", "components", "children",
           "comment"});
    read_transform(o, node, where);

    if (node.contains("body")) {
        const json& b = node["body"];
        std::string w = where + ": body";
        if (!b.is_object()) {
            error(w, "expected an object");
        } else {
            allow(b, w, {"type", "gravity_scale", "linear_damping", "angular_damping", "freeze_x", "freeze_y",
                         "freeze_rotation", "bullet"});
            BodyDef def;
            if (b.contains("type")) {
                bool ok = b["type"].is_string();
                if (ok) def.type = body_type(b["type"], ok);
                if (!ok) error(w, "type: expected \"dynamic\", \"kinematic\" or \"static\"");
            }
            num(b, "gravity_scale", def.gravity_scale, w);
            num(b, "linear_damping", def.linear_damping, w);
            num(b, "angular_damping", def.angular_damping, w);
            boolean(b, "freeze_x", def.constraints.freeze_x, w);
            boolean(b, "freeze_y", def.constraints.freeze_y, w);
            boolean(b, "freeze_rotation", def.constraints.freeze_rotation, w);
            boolean(b, "bullet", def.bullet, w);
            o.body_def = def;
        }
    }

    json colliders = json::array();
    if (node.contains("collider")) colliders.push_back(node["collider"]);
    if (node.contains("colliders")) {
        if (node["colliders"].is_array()) for (auto& c : node["colliders"]) colliders.push_back(c);
        else error(where, "colliders: expected a list");
    }
    for (auto& c : colliders) {
        std::string w = where + ": collider";
        if (!c.is_object()) {
            error(w, "expected an object");
            continue;
        }
        allow(c, w, {"shape", "size", "radius", "points", "offset", "trigger", "density", "friction", "restitution"});
        ColliderDef def;
        std::string shape = c.value("shape", std::string("box"));
        if (shape == "circle") def.shape = ColliderShape::Circle;
        else if (shape == "polygon") def.shape = ColliderShape::Polygon;
        else if (shape != "box") error(w, "shape: expected \"box\", \"circle\" or \"polygon\"");
        if (c.contains("size") && !point(c["size"], def.size)) error(w, "size: expected [w, h]");
        if (c.contains("offset") && !point(c["offset"], def.offset)) error(w, "offset: expected [x, y]");
        num(c, "radius", def.radius, w);
        if (c.contains("points")) {
            bool ok = c["points"].is_array() && c["points"].size() >= 3 && c["points"].size() <= 8;
            for (auto& p : ok ? c["points"] : json::array()) {
                Vec2 v;
                ok = ok && point(p, v);
                def.points.push_back(v);
            }
            if (!ok) error(w, "points: expected 3 to 8 points [x, y]");
        }
        if (def.shape == ColliderShape::Polygon && def.points.size() < 3) error(w, "a polygon needs points");
        boolean(c, "trigger", def.trigger, w);
        num(c, "density", def.density, w);
        num(c, "friction", def.friction, w);
        num(c, "restitution", def.restitution, w);
        o.colliders.push_back(def);
    }

    if (node.contains("sprite")) {
        const json& s = node["sprite"];
        std::string w = where + ": sprite";
        Sprite sp;
        if (s.is_object()) {
            allow(s, w, {"shape", "size", "color", "order", "image", "points", "ui", "enabled"});
            std::string shape = s.value("shape", std::string("box"));
            static const std::pair<const char*, SpriteShape> shapes[] = {
                {"box", SpriteShape::Box},   {"rounded_box", SpriteShape::RoundedBox}, {"circle", SpriteShape::Circle},
                {"polygon", SpriteShape::Polygon}, {"star", SpriteShape::Star},        {"image", SpriteShape::Image}};
            bool found = false;
            for (auto& [n, v] : shapes)
                if (shape == n) sp.shape = v, found = true;
            if (!found) error(w, "shape: unknown shape \"" + shape + "\"");
            if (s.contains("size") && !point(s["size"], sp.size)) error(w, "size: expected [w, h]");
            color(s, "color", sp.color, w);
            float order = 0.0f;
            if (num(s, "order", order, w)) sp.sorting_order = static_cast<int>(order);
            if (s.contains("image")) {
                if (s["image"].is_string()) sp.image = s["image"], sp.shape = SpriteShape::Image;
                else error(w, "image: expected a file name");
            }
            if (s.contains("points"))
                for (auto& p : s["points"]) {
                    Vec2 v;
                    if (point(p, v)) sp.points.push_back(v);
                    else error(w, "points: expected [x, y] points");
                }
            boolean(s, "ui", sp.ui, w);
            boolean(s, "enabled", sp.enabled, w);
        } else {
            error(w, "expected an object");
        }
        o.sprite = sp;
    }

    if (node.contains("text")) {
        const json& t = node["text"];
        std::string w = where + ": text";
        TextLabel label;
        if (t.is_string()) {
            label.text = t;
        } else if (t.is_object()) {
            allow(t, w, {"text", "size", "color", "align", "tr", "en"});
            for (auto [key, out] : {std::pair{"text", &label.text}, {"tr", &label.tr}, {"en", &label.en}}) {
                if (!t.contains(key)) continue;
                if (t[key].is_string()) *out = t[key];
                else error(w, std::string(key) + ": expected a string");
            }
            num(t, "size", label.size, w);
            color(t, "color", label.color, w);
            std::string align = t.value("align", std::string("center"));
            if (align == "left") label.align = TextAlign::Left;
            else if (align == "right") label.align = TextAlign::Right;
            else if (align != "center") error(w, "align: expected left, center or right");
        } else {
            error(w, "expected a string or an object");
        }
        o.text = label;
    }

    if (node.contains("button")) {
        const json& b = node["button"];
        std::string w = where + ": button";
        o.button = Button{};
        if (b.is_object()) {
            allow(b, w, {"interactable", "back", "on_click"});
            boolean(b, "interactable", o.button->interactable, w);
            boolean(b, "back", o.button->back, w);
            if (b.contains("on_click")) read_bindings(b["on_click"], w + ".on_click", base, o.button->on_click);
        } else {
            error(w, "expected an object");
        }
    }
    if (node.contains("toggle")) {
        const json& t = node["toggle"];
        std::string w = where + ": toggle";
        o.toggle = Toggle{};
        if (t.is_object()) {
            allow(t, w, {"on", "on_changed"});
            boolean(t, "on", o.toggle->is_on, w);
            if (t.contains("on_changed")) read_bindings(t["on_changed"], w + ".on_changed", base, o.toggle->on_changed);
        } else {
            error(w, "expected an object");
        }
    }
    if (node.contains("dropdown")) {
        const json& d = node["dropdown"];
        std::string w = where + ": dropdown";
        o.dropdown = Dropdown{};
        if (d.is_object()) {
            allow(d, w, {"value", "options", "on_changed"});
            float v = 0.0f;
            if (num(d, "value", v, w)) o.dropdown->value = static_cast<int>(v);
            if (d.contains("options")) {
                for (auto& opt : d["options"]) {
                    if (opt.is_string()) o.dropdown->options.push_back(opt);
                    else error(w, "options: expected strings");
                }
            }
            if (d.contains("on_changed"))
                read_bindings(d["on_changed"], w + ".on_changed", base, o.dropdown->on_changed);
        } else {
            error(w, "expected an object");
        }
    }

    if (node.contains("animator")) {
        const json& a = node["animator"];
        std::string w = where + ": animator";
        Animator anim;
        if (a.is_object()) {
            allow(a, w, {"enabled", "default", "states"});
            boolean(a, "enabled", anim.enabled, w);
            if (a.contains("states") && a["states"].is_object()) {
                for (auto it = a["states"].begin(); it != a["states"].end(); ++it) {
                    std::string sw = w + ".states." + it.key();
                    AnimationClip clip;
                    const json& s = it.value();
                    if (!s.is_object()) {
                        error(sw, "expected an object");
                        continue;
                    }
                    allow(s, sw, {"duration", "loop", "tracks"});
                    num(s, "duration", clip.duration, sw);
                    boolean(s, "loop", clip.loop, sw);
                    for (auto& t : s.value("tracks", json::array())) {
                        AnimationTrack track;
                        static const std::pair<const char*, AnimatedProperty> props[] = {
                            {"x", AnimatedProperty::PositionX},     {"y", AnimatedProperty::PositionY},
                            {"scale_x", AnimatedProperty::ScaleX},  {"scale_y", AnimatedProperty::ScaleY},
                            {"rotation", AnimatedProperty::Rotation}, {"alpha", AnimatedProperty::ColorA},
                            {"active", AnimatedProperty::Active}};
                        bool found = false;
                        std::string prop = t.is_object() ? t.value("property", std::string()) : std::string();
                        for (auto& [n, v] : props)
                            if (prop == n) track.property = v, found = true;
                        if (!found) error(sw, "tracks: unknown property \"" + prop + "\"");
                        if (t.is_object() && t.contains("child") && t["child"].is_string()) track.child = t["child"];
                        for (auto& k : t.is_object() ? t.value("keys", json::array()) : json::array()) {
                            Vec2 key;
                            if (point(k, key)) track.keys.push_back({key.x, key.y});
                            else error(sw, "tracks: keys are [time, value]");
                        }
                        clip.tracks.push_back(track);
                    }
                    anim.states[it.key()] = clip;
                }
            }
            if (a.contains("default")) {
                if (a["default"].is_string() && anim.states.count(a["default"])) anim.default_state = a["default"];
                else error(w, "default: not one of the states");
                anim.state = anim.default_state;
            }
        } else {
            error(w, "expected an object");
        }
        o.animator = anim;
    }

    if (node.contains("audio")) {
        const json& a = node["audio"];
        std::string w = where + ": audio";
        AudioSource source;
        if (a.is_object()) {
            allow(a, w, {"sound", "play_on_show"});
            if (a.contains("sound") && a["sound"].is_string()) source.sound = a["sound"];
            else error(w, "sound: expected a sound name");
            boolean(a, "play_on_show", source.play_on_show, w);
        } else {
            error(w, "expected an object");
        }
        o.audio = source;
    }

    if (node.contains("particles")) {
        const json& p = node["particles"];
        std::string w = where + ": particles";
        ParticleEmitter e;
        if (p.is_object()) {
            allow(p, w, {"count", "lifetime", "speed", "size", "start_color", "end_color"});
            float count = static_cast<float>(e.count);
            if (num(p, "count", count, w)) e.count = static_cast<int>(count);
            num(p, "lifetime", e.lifetime, w);
            num(p, "speed", e.speed, w);
            num(p, "size", e.size, w);
            color(p, "start_color", e.start_color, w);
            color(p, "end_color", e.end_color, w);
        } else {
            error(w, "expected an object");
        }
        o.particles = e;
    }

    if (node.contains("camera")) {
        const json& c = node["camera"];
        std::string w = where + ": camera";
        Camera cam;
        if (c.is_object()) {
            allow(c, w, {"half_height", "background"});
            num(c, "half_height", cam.half_height, w);
            color(c, "background", cam.background, w);
        } else {
            error(w, "expected an object");
        }
        o.camera = cam;
    }

    // Children first: components may refer to them by "~/" paths of a prefab.
    if (node.contains("children")) {
        if (node["children"].is_array()) {
            for (auto& child : node["children"])
                if (auto c = build(child, where, base, depth + 1)) o.add_child(std::move(c));
        } else {
            error(where, "children: expected a list");
        }
    }
    if (node.contains("components")) {
        if (node["components"].is_array()) read_components(o, node["components"], where, base);
        else error(where, "components: expected a list");
    }
}

void Loader::read_components(SceneObject& o, const json& list, const std::string& where, SceneObject* base) {
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
            error(where, "components: each needs a \"class\"");
            continue;
        }
        std::string name = entry["class"];
        const ComponentType* type = registry_.find(name);
        if (!type) {
            error(where, name + ": unknown component class");
            continue;
        }
        allow(entry, where + ": " + name, {"class", "enabled", "fields"});
        auto component = type->create();
        component->attach(o, *type);
        bool enabled = true;
        if (boolean(entry, "enabled", enabled, where + ": " + name)) component->set_enabled(enabled);
        Component& c = o.add_component(std::move(component));
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) {
                error(where, name + ".fields: expected an object");
                continue;
            }
            for (auto it = entry["fields"].begin(); it != entry["fields"].end(); ++it)
                set_field(c, it.key(), it.value(), where, base);
        }
    }
}

FieldValue number_list_or_error(const json& v, FieldKind kind, bool& ok) {
    ok = v.is_array();
    if (!ok) return {};
    if (kind == FieldKind::Ints) {
        IntList out;
        for (auto& e : v) {
            ok = ok && e.is_number_integer();
            if (ok) out.push_back(e.get<int32_t>());
        }
        return out;
    }
    if (kind == FieldKind::Strings) {
        StringList out;
        for (auto& e : v) {
            ok = ok && e.is_string();
            if (ok) out.push_back(e.get<std::string>());
        }
        return out;
    }
    BoolList out;
    for (auto& e : v) {
        ok = ok && e.is_boolean();
        if (ok) out.push_back(e.get<bool>());
    }
    return out;
}

void Loader::set_field(Component& c, const std::string& name, const json& value, const std::string& where,
                       SceneObject* base) {
    const std::string& cls = c.type().name;
    std::string at = where + ": " + cls + "." + name;
    const FieldInfo* f = c.type().field(name);
    if (!f) {
        errors_.push_back(file_ + ": " + at + ": unknown field");
        return;
    }
    if (!f->settable) {
        errors_.push_back(file_ + ": " + at + ": run-time state, not level data");
        return;
    }
    auto wrong = [&] { errors_.push_back(file_ + ": " + at + ": expected " + kind_name(f->kind)); };
    switch (f->kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return wrong();
            f->set(c, value.get<bool>());
            return;
        case FieldKind::Int:
            if (!value.is_number_integer() || value.get<int64_t>() != value.get<int32_t>()) return wrong();
            f->set(c, value.get<int32_t>());
            return;
        case FieldKind::Float:
            if (!value.is_number()) return wrong();
            f->set(c, value.get<float>());
            return;
        case FieldKind::String:
            if (!value.is_string()) return wrong();
            f->set(c, value.get<std::string>());
            return;
        case FieldKind::Vec2: {
            Vec2 p;
            if (!point(value, p) || value.size() != 2) return wrong();
            f->set(c, p);
            return;
        }
        case FieldKind::Vec3: {
            Vec2 p;
            if (!point(value, p)) return wrong();
            f->set(c, Vec3{p.x, p.y, value.size() == 3 ? value[2].get<float>() : 0.0f});
            return;
        }
        case FieldKind::Object:
            if (!value.is_string() && !value.is_null()) return wrong();
            refs_.push_back({&c, f, value, base, at});
            return;
        case FieldKind::Objects:
            if (!value.is_array()) return wrong();
            for (auto& e : value)
                if (!e.is_string() && !e.is_null()) return wrong();
            refs_.push_back({&c, f, value, base, at});
            return;
        case FieldKind::Ints:
        case FieldKind::Strings:
        case FieldKind::Bools: {
            bool ok = false;
            FieldValue v = number_list_or_error(value, f->kind, ok);
            if (!ok) return wrong();
            f->set(c, v);
            return;
        }
        case FieldKind::None: return;
    }
}

void Loader::apply_overrides(SceneObject& o, const json& set, const std::string& where, SceneObject* base) {
    if (!set.is_object()) {
        error(where, "set: expected {\"[child/path:]Class.field\": value}");
        return;
    }
    for (auto it = set.begin(); it != set.end(); ++it) {
        std::string key = it.key();
        SceneObject* target = &o;
        std::string target_where = where;
        if (auto colon = key.find(':'); colon != std::string::npos) {
            std::string child = key.substr(0, colon);
            key = key.substr(colon + 1);
            target = resolve("~/" + child, &o);
            target_where = where + "/" + child;
            if (!target) {
                error(target_where, "set: no such child");
                continue;
            }
        }
        if (key == "button.on_click") {
            // A prefab's button bound anew by its instance (a level's own "next level" argument).
            if (!target->button) {
                error(target_where, "set: button.on_click: this object has no button");
                continue;
            }
            std::vector<Binding>* list = &target->button->on_click;
            std::erase_if(bindings_, [&](const PendingBinding& b) { return b.list == list; });
            list->clear();
            read_bindings(it.value(), target_where + ": button.on_click", base, *list);
            continue;
        }
        auto dot = key.find('.');
        if (dot == std::string::npos) {
            error(target_where, "set: \"" + key + "\": expected Class.field");
            continue;
        }
        std::string cls = key.substr(0, dot);
        Component* c = target->component(cls);
        if (!c) {
            error(target_where, cls + ": no such component on this object");
            continue;
        }
        set_field(*c, key.substr(dot + 1), it.value(), target_where, base);
    }
}

void Loader::read_bindings(const json& list, const std::string& where, SceneObject* base, std::vector<Binding>& out) {
    if (!list.is_array()) {
        error(where, "expected a list of bindings");
        return;
    }
    for (auto& b : list) {
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("class") ||
            !b["class"].is_string() || !b.contains("operation") || !b["operation"].is_string()) {
            error(where, "a binding needs \"target\", \"class\" and \"operation\"");
            continue;
        }
        allow(b, where, {"target", "class", "operation", "argument"});
        Binding binding;
        binding.component_class = b["class"];
        binding.operation = b["operation"];
        if (binding.component_class == builtin_object_class) {
            // A widget that shows or hides an object needs no component: the pause button shows its panel.
            const json arg = b.value("argument", json());
            if (binding.operation != "SetActive" || !arg.is_boolean()) {
                error(where, "GameObject: the only operation is SetActive with true or false");
                continue;
            }
            binding.argument = arg.get<bool>();
            out.push_back(binding);
            bindings_.push_back({&out, out.size() - 1, b["target"], base, where});
            continue;
        }
        const ComponentType* type = registry_.find(binding.component_class);
        const OperationInfo* op = type ? type->operation(binding.operation) : nullptr;
        if (!type) {
            error(where, binding.component_class + ": unknown component class");
            continue;
        }
        if (!op) {
            error(where, binding.component_class + "." + binding.operation + ": unknown operation");
            continue;
        }
        const json arg = b.value("argument", json());
        bool ok = true;
        switch (op->argument) {
            case FieldKind::None: ok = arg.is_null(); break;
            case FieldKind::Int: ok = arg.is_number_integer(); if (ok) binding.argument = arg.get<int32_t>(); break;
            case FieldKind::Float: ok = arg.is_number(); if (ok) binding.argument = arg.get<float>(); break;
            case FieldKind::String: ok = arg.is_string(); if (ok) binding.argument = arg.get<std::string>(); break;
            case FieldKind::Bool: ok = arg.is_boolean(); if (ok) binding.argument = arg.get<bool>(); break;
            default: ok = false;
        }
        if (!ok) {
            error(where, binding.component_class + "." + binding.operation + ": argument: expected " +
                             kind_name(op->argument));
            continue;
        }
        out.push_back(binding);
        bindings_.push_back({&out, out.size() - 1, b["target"], base, where});
    }
}

SceneObject* Loader::resolve(const std::string& path, SceneObject* base) const {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    if (parts.empty()) return nullptr;
    SceneObject* at = nullptr;
    size_t i = 1;
    if (parts[0] == "~") {
        at = base;
    } else {
        for (auto& r : *roots_)
            if (r->name == parts[0]) at = r.get();
    }
    for (; at && i < parts.size(); ++i) at = at->find_child(parts[i]);
    return at;
}

void Loader::resolve_all() {
    for (auto& b : bindings_) {
        Binding& binding = (*b.list)[b.index];
        SceneObject* target = resolve(b.target, b.base);
        if (!target) {
            errors_.push_back(file_ + ": " + b.where + ": no object at \"" + b.target + "\"");
        } else if (binding.component_class != builtin_object_class && !target->component(binding.component_class)) {
            errors_.push_back(file_ + ": " + b.where + ": " + b.target + " has no " + binding.component_class);
        } else {
            binding.target = target;
        }
    }
    for (auto& r : refs_) {
        auto one = [&](const json& v, ObjectRef& out) {
            if (v.is_null()) return true;
            out = resolve(v.get<std::string>(), r.base);
            if (!out) errors_.push_back(file_ + ": " + r.where + ": no object at \"" + v.get<std::string>() + "\"");
            return static_cast<bool>(out);
        };
        if (r.field->kind == FieldKind::Object) {
            ObjectRef ref;
            if (one(r.value, ref)) r.field->set(*r.component, ref);
        } else {
            ObjectList list(r.value.size());
            bool ok = true;
            for (size_t i = 0; i < list.size(); ++i) ok = one(r.value[i], list[i]) && ok;
            if (ok) r.field->set(*r.component, list);
        }
    }
}

}  // namespace

bool load_scene_text(World& world, const ComponentRegistry& registry, const std::string& text,
                     const std::string& file_label, const std::filesystem::path& data_dir, LoadedScene& out,
                     std::vector<std::string>& errors) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file_label + ": (scene): not valid JSON");
        return false;
    }
    size_t before = errors.size();
    Loader loader(world, registry, data_dir, file_label, errors);
    loader.load(doc, out);
    return errors.size() == before;
}

bool load_scene_file(World& world, const ComponentRegistry& registry, const std::filesystem::path& data_dir,
                     const std::filesystem::path& file, LoadedScene& out, std::vector<std::string>& errors) {
    std::ifstream in(data_dir / file);
    if (!in) {
        errors.push_back(file.string() + ": (scene): cannot open the file");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return load_scene_text(world, registry, text.str(), file.string(), data_dir, out, errors);
}

}  // namespace marbelo
