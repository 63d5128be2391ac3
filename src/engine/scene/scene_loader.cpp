/*
 * Builds a scene's object tree from JSON and connects it in two passes. The first creates objects,
 * expands prefabs, reads properties and components and applies each instance's overrides, while
 * references and binding targets are queued with the place they were written. The second, after
 * the whole tree stands, indexes the objects by parent and name and resolves the queues. Mistakes
 * are collected as error lines rather than ending the load, so one run can report many; comparing
 * the error count before and after decides success.
 */
#include "engine/scene/scene_loader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "engine/scene/json_values.h"
#include "engine/scene/physical_limits.h"
#include "engine/scene/program_paths.h"
#include "engine/scene/scene_properties.h"
#include "engine/scene/scene_reader.h"
#include "engine/scene/text_file.h"

namespace marbelo {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// A reference written as a path, resolved once the whole scene exists.
struct PendingRef {
    Component* component;
    // Points into the component's type description, which has to outlive the load.
    const FieldInfo* field;
    // The original JSON is kept because from_json runs on it a second time with a real finder.
    json value;
    SceneObject* base;  // prefab instance that "~/" paths start from
    std::string where;
    // The reader's current file has moved on by the time references are resolved, so the file to
    // blame is stored here.
    std::string file;
};

struct PendingBinding {
    // List and index instead of a pointer to the Binding, because the vector may move its elements
    // as more are added. The vector itself has to stay where it is until resolve_all has run.
    std::vector<Binding>* list;
    size_t index;
    std::string target;
    SceneObject* base;
    std::string where;
    std::string file;
};

bool is_reference(FieldKind kind) { return kind == FieldKind::Object || kind == FieldKind::Objects; }

std::string join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// "a/b" gives two parts and "" gives none; a slash at the end adds no part, but "a//b" has an
// empty one in the middle. The parts are views into `path` and must not outlive it.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

/// Every object of the scene by its parent and name, so resolving a path costs one lookup a
/// part however big the scene is. Children go by the first of a name, as find_child does;
/// roots by the last, as the scene lookup before it did.
class PathIndex {
public:
    void add_root(SceneObject& root) {
        // Assignment replaces an earlier root of the same name, while emplace in add_children
        // keeps the earlier child.
        children_[{nullptr, root.name}] = &root;
        add_children(root);
    }
    SceneObject* child(const SceneObject* parent, std::string_view name) const {
        auto it = children_.find({parent, name});
        return it == children_.end() ? nullptr : it->second;
    }

private:
    struct Key {
        const SceneObject* parent;
        // A view of the object's own name: renaming or destroying an object while the index is in
        // use would leave the key dangling.
        std::string_view name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.parent) * 31u + std::hash<std::string_view>()(k.name);
        }
    };
    void add_children(SceneObject& parent) {
        for (auto& c : parent.children()) {
            children_.emplace(Key{&parent, c->name}, c.get());
            add_children(*c);
        }
    }
    std::unordered_map<Key, SceneObject*, KeyHash> children_;
};

// Serves a single load: the queues and the prefab cache fill up as it runs and are never reset.
class Loader {
public:
    Loader(World& world, const ComponentRegistry& registry, fs::path data_dir, std::string file,
           std::vector<std::string>& errors)
        : world_(world), registry_(registry), data_dir_(std::move(data_dir)), reader_(errors, std::move(file)) {}

    /// Builds the scene into `out`; false when this scene gave any error line.
    bool load(const json& doc, LoadedScene& out);

private:
    // `base` is the prefab instance whose file is being read, or null outside any prefab; it is
    // handed down unchanged to children.
    std::unique_ptr<SceneObject> build(const json& node, const std::string& parent_path, SceneObject* base, int depth);
    std::unique_ptr<SceneObject> build_prefab_instance(const json& node, const std::string& parent_path,
                                                       SceneObject* base, int depth);
    const json* prefab(const std::string& name, std::string& problem);
    void read_node(SceneObject& o, const json& node, const std::string& where, SceneObject* base, int depth);
    void read_transform(SceneObject& o, const json& node, const std::string& where);
    void read_components(SceneObject& o, const json& list, const std::string& where, SceneObject* base);
    void set_field(Component& c, const std::string& name, const json& value, const std::string& where, SceneObject* base);
    void apply_overrides(SceneObject& o, const json& set, const std::string& where, SceneObject* base);
    void read_bindings(const json& list, const std::string& where, SceneObject* base, std::vector<Binding>& out);
    bool read_binding(const json& b, const std::string& where, Binding& binding);
    void check_physics(SceneObject& o);

    SceneObject* resolve(const std::string& path, SceneObject* base) const;
    void resolve_all();

    World& world_;
    const ComponentRegistry& registry_;
    fs::path data_dir_;
    SceneReader reader_;
    std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
    std::optional<PathIndex> index_;  // built once every object exists
    // An empty entry records a failed read, so a bad prefab is not opened again. Map nodes do not
    // move, so the pointers prefab() returns stay valid while nested prefabs add entries.
    std::map<std::string, std::optional<json>> prefabs_;  // a prefab used a thousand times is read once
    std::map<std::string, std::string> prefab_problems_;  // why a prefab file that is there was not read
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
};

bool Loader::load(const json& doc, LoadedScene& out) {
    // The error list may already hold lines from earlier work, so only an increase counts against
    // this scene.
    size_t errors_before = reader_.error_count();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        reader_.error("(scene)", "expected {\"objects\": [...]}");
        return false;
    }
    reader_.allow(doc, "(scene)", {"objects", "comment", "theme", "solution"});  // the route: app/solution.h
    if (doc.contains("theme")) {
        if (doc["theme"].is_number_integer() && (doc["theme"] == 1 || doc["theme"] == 2)) out.theme = doc["theme"];
        else reader_.error("(scene)", "theme: expected 1 or 2");
    }
    roots_ = &out.roots;
    for (auto& node : doc["objects"])
        if (auto o = build(node, "", nullptr, 0)) out.roots.push_back(std::move(o));
    // Only a scene without other mistakes is checked against what the physics can take:
    // its world places and sizes mean something only once every value was read.
    if (reader_.error_count() == errors_before)
        for (auto& r : out.roots) check_physics(*r);
    // From here on resolve() uses the index instead of find_child. Every object must have its
    // final name and parent by now, because the keys refer to both.
    index_.emplace();
    for (auto& r : out.roots) index_->add_root(*r);
    // Runs even after other errors, so broken references are reported in the same pass.
    resolve_all();
    return reader_.error_count() == errors_before;
}

std::unique_ptr<SceneObject> Loader::build(const json& node, const std::string& parent_path, SceneObject* base,
                                           int depth) {
    // Depth grows by one per level of children, and a prefab's root keeps the depth of its
    // instance. A prefab with itself among its children therefore stops at depth 33 instead of
    // recursing without end.
    if (depth > 32) {
        reader_.error(parent_path, "objects nested too deep (a prefab that includes itself?)");
        return nullptr;
    }
    if (!node.is_object()) {
        reader_.error(parent_path.empty() ? "(scene)" : parent_path, "an object must be a JSON object");
        return nullptr;
    }
    // Comes before the name check because a prefab instance may leave its name out.
    if (node.contains("prefab")) return build_prefab_instance(node, parent_path, base, depth);
    if (!node.contains("name") || !node["name"].is_string()) {
        reader_.error(join(parent_path, "(unnamed)"), "name: every object needs a string name");
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>(world_, node["name"].get<std::string>());
    read_node(*object, node, join(parent_path, object->name), base, depth);
    return object;
}

// Returns the parsed prefab, or null with the reason in `problem`. `problem` is filled on success
// too, so it means something only when the result is null.
const json* Loader::prefab(const std::string& name, std::string& problem) {
    auto cached = prefabs_.find(name);
    if (cached == prefabs_.end()) {
        // The entry is created before the file is read, so that a failure stays cached as an empty
        // value.
        std::optional<json>& slot = prefabs_[name];
        std::string text, error;
        // A test set or a mod may reuse the game's own prefabs without copying them.
        fs::path own = data_dir_ / name;
        std::error_code ec;
        const fs::file_type type = fs::status(own, ec).type();
        // The game's assets are tried only when the data folder has nothing of that name.
        // Something there that cannot be read does not fall back, and only its own read fills
        // `error`; a failed fallback keeps the general message.
        bool read = !name.empty() && (type == fs::file_type::not_found
                                          ? read_text_file(game_assets_dir() / name, text)
                                          : read_text_file(own, text, error));
        if (read) {
            json doc = json::parse(text, nullptr, false);
            if (!doc.is_discarded() && doc.is_object()) slot = std::move(doc);
        }
        // A named pipe, a device or a file too large is named for what it is; a folder reads as missing.
        const bool there = type != fs::file_type::none && type != fs::file_type::not_found && type != fs::file_type::directory;
        if (!read && there && !error.empty())
            prefab_problems_[name] = error;
        cached = prefabs_.find(name);
    }
    auto why = prefab_problems_.find(name);
    problem = why != prefab_problems_.end() ? why->second : "missing or not a JSON object";
    return cached->second ? &*cached->second : nullptr;
}

std::unique_ptr<SceneObject> Loader::build_prefab_instance(const json& node, const std::string& parent_path,
                                                           SceneObject* base, int depth) {
    bool named = node.contains("name") && node["name"].is_string();
    std::string where = join(parent_path, named ? node["name"].get<std::string>() : "(prefab)");
    if (!node["prefab"].is_string() || node["prefab"].get<std::string>().empty()) {
        reader_.error(where, "prefab: expected a file name");
        return nullptr;
    }
    reader_.allow(node, where, {"prefab", "name", "tag", "active", "position", "rotation", "scale", "set", "comment"});
    std::string file = node["prefab"].get<std::string>();
    std::string problem;
    const json* doc = prefab(file, problem);
    if (!doc) {
        reader_.error(where, "prefab " + file + ": " + problem);
        return nullptr;
    }
    // The prefab's own mistakes name the prefab file, so a designer knows where to look.
    std::string outer_file = reader_.file;
    // Saved and put back around the read, so nested prefabs unwind to the right file and the
    // instance's own mistakes name the outer one.
    reader_.file = file;
    std::string own_name = "Prefab";
    if (doc->contains("name") && !reader_.text(*doc, "name", own_name, join(parent_path, own_name))) own_name = "Prefab";
    auto object = std::make_unique<SceneObject>(world_, own_name);
    // The new object is passed as `base`, so "~/" paths in the prefab's file start at this
    // instance and two instances do not share targets.
    read_node(*object, *doc, join(parent_path, object->name), object.get(), depth);
    reader_.file = outer_file;
    // Renamed only after the prefab was read, so errors inside it carry the prefab's own name.
    // "~/" paths leave out the root's name and are not affected.
    if (named) object->name = node["name"].get<std::string>();
    else if (node.contains("name")) reader_.error(where, "name: expected a string");
    where = join(parent_path, object->name);
    // Second pass over the same properties: the prefab's file set them first, and what the
    // instance gives replaces that.
    read_transform(*object, node, where);
    // The outer `base` is passed on purpose: "~/" in an override's value belongs to the file the
    // instance is written in, not to the prefab.
    if (node.contains("set")) apply_overrides(*object, node["set"], where, base);
    return object;
}

void Loader::read_transform(SceneObject& o, const json& node, const std::string& where) {
    reader_.text(node, "tag", o.tag, where);
    bool active = true;
    if (reader_.flag(node, "active", active, where)) o.set_active(active);
    // Starts from the object's present position, so z keeps its value unless the reader writes a
    // new one. Scale works the same way below.
    Vec3 p = o.local_position();
    Vec2 xy{p.x, p.y};
    if (reader_.point(node, "position", xy, &p.z, where, "[x, y] or [x, y, z]")) o.set_local_position({xy.x, xy.y, p.z});
    float r = 0.0f;
    if (reader_.number(node, "rotation", r, where)) o.set_rotation(r);
    Vec3 s = o.local_scale();
    Vec2 sxy{s.x, s.y};
    if (reader_.point(node, "scale", sxy, &s.z, where, "[x, y] or [x, y, z]")) o.set_local_scale({sxy.x, sxy.y, s.z});
}

void Loader::read_node(SceneObject& o, const json& node, const std::string& where, SceneObject* base, int depth) {
    reader_.allow(node, where,
                  {"name", "tag", "active", "position", "rotation", "scale", "body", "collider", "colliders", "sprite",
                   "text", "button", "toggle", "dropdown", "animator", "audio", "particles", "camera", "components",
                   "children", "comment"});
    read_transform(o, node, where);
    // Captures `base`, so property readers can hand over a list of bindings without knowing about
    // prefabs.
    BindingReader bindings = [&](const json& list, const std::string& w, std::vector<Binding>& out) {
        read_bindings(list, w, base, out);
    };
    PropertyContext context{reader_, o, where, bindings};
    // Properties are read in the order of the table, whatever their order in the JSON.
    for (const PropertyReader& property : property_readers())
        if (node.contains(property.key)) property.read(context, node[property.key]);

    // Children first: components may refer to them by "~/" paths of a prefab.
    if (node.contains("children")) {
        if (node["children"].is_array()) {
            for (auto& child : node["children"])
                if (auto c = build(child, where, base, depth + 1)) o.add_child(std::move(c));
        } else {
            reader_.error(where, "children: expected a list");
        }
    }
    if (node.contains("components")) {
        if (node["components"].is_array()) read_components(o, node["components"], where, base);
        else reader_.error(where, "components: expected a list");
    }
}

void Loader::read_components(SceneObject& o, const json& list, const std::string& where, SceneObject* base) {
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
            reader_.error(where, "components: each needs a \"class\"");
            continue;
        }
        std::string name = entry["class"].get<std::string>();
        const ComponentType* type = registry_.find(name);
        // A bad entry costs only itself: it is reported and the loop goes on with the next
        // component.
        if (!type) {
            reader_.error(where, name + ": unknown component class");
            continue;
        }
        reader_.allow(entry, where + ": " + name, {"class", "enabled", "fields"});
        auto component = type->create();
        // The component gets its object and type before anything else touches it; set_field later
        // relies on c.type().
        component->attach(o, *type);
        bool enabled = true;
        if (reader_.flag(entry, "enabled", enabled, where + ": " + name)) component->set_enabled(enabled);
        Component& c = o.add_component(std::move(component));
        // Without fields the component keeps the values it was created with.
        if (!entry.contains("fields")) continue;
        if (!entry["fields"].is_object()) {
            reader_.error(where, name + ".fields: expected an object");
            continue;
        }
        for (auto it = entry["fields"].begin(); it != entry["fields"].end(); ++it)
            set_field(c, it.key(), it.value(), where, base);
    }
}

void Loader::set_field(Component& c, const std::string& name, const json& value, const std::string& where,
                       SceneObject* base) {
    std::string at = where + ": " + c.type().name + "." + name;
    const FieldInfo* f = c.type().field(name);
    if (!f) return reader_.error(at, "unknown field");
    if (!f->settable) return reader_.error(at, "run-time state, not level data");
    FieldValue v;
    std::string problem;
    // References are checked for their form now and resolved once every object exists.
    if (!from_json(value, f->kind, accept_any_path, v, problem)) return reader_.error(at, problem);
    // The queue keeps its order, so an instance's override of a reference is queued after the
    // prefab's own value and is set last. Other values are written at once, and there too the
    // override comes later.
    if (is_reference(f->kind)) refs_.push_back({&c, f, value, base, at, reader_.file});
    else f->set(c, v);
}

void Loader::apply_overrides(SceneObject& o, const json& set, const std::string& where, SceneObject* base) {
    if (!set.is_object()) return reader_.error(where, "set: expected {\"[child/path:]Class.field\": value}");
    // nlohmann::json keeps object keys sorted, so overrides are applied in key order, not in the
    // order of the file.
    for (auto it = set.begin(); it != set.end(); ++it) {
        std::string key = it.key();
        SceneObject* target = &o;
        std::string target_where = where;
        // "Wheel/Axle:Spin.speed" splits at the first colon into the child path "Wheel/Axle" and
        // the key "Spin.speed", which is split again at its first dot below.
        if (auto colon = key.find(':'); colon != std::string::npos) {
            std::string child = key.substr(0, colon);
            key = key.substr(colon + 1);
            // The index does not exist yet, so this walks down with find_child from the instance
            // itself.
            target = resolve("~/" + child, &o);
            target_where = where + "/" + child;
            if (!target) {
                reader_.error(target_where, "set: no such child");
                continue;
            }
        }
        if (key == "button.on_click") {
            // A prefab's button bound anew by its instance (a level's own "next level" argument).
            if (!target->button) {
                reader_.error(target_where, "set: button.on_click: this object has no button");
                continue;
            }
            std::vector<Binding>* list = &target->button->on_click;
            // The prefab's queued bindings must go together with the list they index. If it had
            // two and the instance gives one, a leftover entry for index 1 would read past the end
            // in resolve_all.
            std::erase_if(bindings_, [&](const PendingBinding& b) { return b.list == list; });
            list->clear();
            read_bindings(it.value(), target_where + ": button.on_click", base, *list);
            continue;
        }
        auto dot = key.find('.');
        if (dot == std::string::npos) {
            reader_.error(target_where, "set: \"" + key + "\": expected Class.field");
            continue;
        }
        std::string cls = key.substr(0, dot);
        Component* c = target->component(cls);
        if (!c) {
            reader_.error(target_where, cls + ": no such component on this object");
            continue;
        }
        set_field(*c, key.substr(dot + 1), it.value(), target_where, base);
    }
}

// Expects "class" and "operation" to be strings, which read_bindings has checked. On false the
// binding may be half filled and the caller drops it.
bool Loader::read_binding(const json& b, const std::string& where, Binding& binding) {
    binding.component_class = b["class"].get<std::string>();
    binding.operation = b["operation"].get<std::string>();
    // A missing argument becomes null, which is what an operation without an argument accepts.
    const json arg = b.contains("argument") ? b["argument"] : json();
    if (binding.component_class == builtin_object_class) {
        // A widget that shows or hides an object needs no component: the pause button shows its panel.
        if (binding.operation != "SetActive" || !arg.is_boolean()) {
            reader_.error(where, "GameObject: the only operation is SetActive with true or false");
            return false;
        }
        binding.argument = arg.get<bool>();
        return true;
    }
    const ComponentType* type = registry_.find(binding.component_class);
    const OperationInfo* op = type ? type->operation(binding.operation) : nullptr;
    std::string name = binding.component_class + "." + binding.operation;
    if (!type) reader_.error(where, binding.component_class + ": unknown component class");
    else if (!op) reader_.error(where, name + ": unknown operation");
    if (!op) return false;
    // Filled in beforehand because a reference argument is refused without calling from_json,
    // which would otherwise set the message.
    std::string problem = std::string("expected ") + kind_name(op->argument);
    if (is_reference(op->argument) || !from_json(arg, op->argument, accept_any_path, binding.argument, problem)) {
        reader_.error(where, name + ": argument: " + problem);
        return false;
    }
    return true;
}

void Loader::read_bindings(const json& list, const std::string& where, SceneObject* base, std::vector<Binding>& out) {
    if (!list.is_array()) return reader_.error(where, "expected a list of bindings");
    for (auto& b : list) {
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("class") ||
            !b["class"].is_string() || !b.contains("operation") || !b["operation"].is_string()) {
            reader_.error(where, "a binding needs \"target\", \"class\" and \"operation\"");
            continue;
        }
        reader_.allow(b, where, {"target", "class", "operation", "argument"});
        Binding binding;
        if (!read_binding(b, where, binding)) continue;
        // Stored without its target, which resolve_all fills in. `out` must be the widget's own
        // list, since its address is queued on the next line.
        out.push_back(binding);
        bindings_.push_back({&out, out.size() - 1, b["target"].get<std::string>(), base, where, reader_.file});
    }
}

// Walks the whole subtree, so each object with a problem gets its own line.
void Loader::check_physics(SceneObject& o) {
    std::string problem = physics_problem(o);
    if (!problem.empty()) reader_.error(o.path(), problem);
    for (auto& c : o.children()) check_physics(*c);
}

// "~/Door/Handle" goes from `base` to its child Door and on to Handle; other paths start at a
// root. Null comes back for an empty path, a missing part, or "~" outside a prefab.
SceneObject* Loader::resolve(const std::string& path, SceneObject* base) const {
    auto parts = split(path);
    if (parts.empty()) return nullptr;
    auto child = [&](const SceneObject* parent, std::string_view name) -> SceneObject* {
        if (index_) return index_->child(parent, name);
        // Before the index exists, scene-wide paths cannot be looked up and give null.
        return parent ? parent->find_child(name) : nullptr;  // while building: a prefab's own children
    };
    SceneObject* at = parts[0] == "~" ? base : child(nullptr, parts[0]);
    for (size_t i = 1; at && i < parts.size(); ++i) at = child(at, parts[i]);
    return at;
}

void Loader::resolve_all() {
    for (auto& b : bindings_) {
        // Looked up only now, when no list grows any more, so the reference stays good for this
        // step.
        Binding& binding = (*b.list)[b.index];
        SceneObject* target = resolve(b.target, b.base);
        if (!target) {
            reader_.error_in(b.file, b.where, "no object at \"" + b.target + "\"");
        } else if (binding.component_class != builtin_object_class && !target->component(binding.component_class)) {
            reader_.error_in(b.file, b.where, b.target + " has no " + binding.component_class);
        } else {
            binding.target = target;
        }
    }
    for (auto& r : refs_) {
        FindObject find = [&](const std::string& path, ObjectRef& out, std::string& error) {
            out = resolve(path, r.base);
            if (!out) error = "no object at \"" + path + "\"";
            return static_cast<bool>(out);
        };
        FieldValue v;
        std::string problem;
        // The same conversion as in set_field, now with real lookups. For a list of references one
        // missing object is enough to leave the field unset.
        if (from_json(r.value, r.field->kind, find, v, problem)) r.field->set(*r.component, v);
        else reader_.error_in(r.file, r.where, problem);
    }
}

}  // namespace

// Adds its messages to `errors` without clearing it. Broken JSON is reported as a single line,
// since there is nothing further to examine.
bool load_scene_text(World& world, const ComponentRegistry& registry, const std::string& text,
                     const std::string& file_label, const std::filesystem::path& data_dir, LoadedScene& out,
                     std::vector<std::string>& errors) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file_label + ": (scene): not valid JSON");
        return false;
    }
    Loader loader(world, registry, data_dir, file_label, errors);
    return loader.load(doc, out);
}

bool load_scene_file(World& world, const ComponentRegistry& registry, const std::filesystem::path& data_dir,
                     const std::filesystem::path& file, LoadedScene& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!read_text_file(data_dir / file, text, error)) {
        errors.push_back(file.string() + ": (scene): cannot open the file (" + error + ")");
        return false;
    }
    // `file` is opened relative to data_dir, but messages show it as it was given.
    return load_scene_text(world, registry, text, file.string(), data_dir, out, errors);
}

}  // namespace marbelo
