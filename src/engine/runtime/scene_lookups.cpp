#include "engine/runtime/scene_lookups.h"

namespace marbelo {

namespace {

// A view of known length: the check of the remembered camera compares ten bytes in place.
constexpr std::string_view main_camera_tag = "MainCamera";

/// The first name of a path, and the rest after its slash ("" when none).
std::string_view first_part(std::string_view path, std::string_view& rest) {
    size_t slash = path.find('/');
    rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return path.substr(0, slash);
}

/// Follows a child path ("Panel/Button") down from an object; nullptr when a part is missing.
SceneObject* descend(SceneObject* at, std::string_view path) {
    while (at && !path.empty()) {
        std::string_view rest;
        at = at->find_child(first_part(path, rest));
        path = rest;
    }
    return at;
}

/// The first object in scene order below `o` (itself included) that `match` accepts.
template <class Match>
SceneObject* first_in_order(SceneObject& o, bool active_only, const Match& match) {
    if (o.destroyed() || (active_only && !o.active_self())) return nullptr;
    if (match(o)) return &o;
    for (auto& c : o.children())
        if (SceneObject* found = first_in_order(*c, active_only, match)) return found;
    return nullptr;
}

template <class Match>
SceneObject* first_in_scene(const std::vector<std::unique_ptr<SceneObject>>& roots, bool active_only,
                            const Match& match) {
    for (auto& r : roots)
        if (SceneObject* found = first_in_order(*r, active_only, match)) return found;
    return nullptr;
}

}  // namespace

SceneObject* SceneLookups::find(std::string_view name_or_path) {
    if (name_or_path.find('/') != std::string_view::npos) return find_any(name_or_path);
    // Components look the same names up every frame: the answer holds until the scene changes
    // (names never change once an object is in the scene).
    auto known = by_name_.find(name_or_path);
    if (known != by_name_.end()) return known->second;
    SceneObject* found = first_in_scene(roots_, true, [&](const SceneObject& o) { return o.name == name_or_path; });
    by_name_.emplace(std::string(name_or_path), found);
    return found;
}

SceneObject* SceneLookups::find_any(std::string_view path) {
    std::string_view rest;
    std::string_view first = first_part(path, rest);
    SceneObject* at = nullptr;
    for (auto& r : roots_)
        if (!r->destroyed() && r->name == first) {
            at = r.get();
            break;
        }
    at = descend(at, rest);
    if (at || !rest.empty()) return at;
    return first_in_scene(roots_, false, [&](const SceneObject& o) { return o.name == path; });
}

SceneObject* SceneLookups::find_with_tag(std::string_view tag) {
    // Not remembered: pieces retag themselves as they play ("Collect", "Collected").
    return first_in_scene(roots_, true, [&](const SceneObject& o) { return o.tag == tag; });
}

SceneObject* SceneLookups::main_camera() {
    // Asked for every frame; the camera keeps its tag, so the last answer holds while it is shown.
    if (camera_ && std::string_view(camera_->tag) == main_camera_tag) return camera_;
    camera_ = find_with_tag(main_camera_tag);
    return camera_;
}

}  // namespace marbelo
