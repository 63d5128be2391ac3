#pragma once
// Finding the running scene's objects by name, path or tag, and its main camera. Components ask
// for the same names every frame: the answers for bare names and the camera are remembered until
// the scene changes (names never change once an object is in the scene).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/scene_object.h"

namespace marbelo {

class SceneLookups {
public:
    using Roots = std::vector<std::unique_ptr<SceneObject>>;

    explicit SceneLookups(const Roots& roots) : roots_(roots) {}

    /// An active object by bare name (the first in scene order) or by path from a root.
    SceneObject* find(std::string_view name_or_path);
    /// Any object by path or name, inactive ones included (for the console and tests).
    SceneObject* find_any(std::string_view path_or_name);
    /// The first active object with the tag, never remembered: pieces retag themselves as they play.
    SceneObject* find_with_tag(std::string_view tag);
    SceneObject* main_camera();
    /// Something was added, removed, shown, hidden or reordered: the remembered answers go.
    void forget() {
        by_name_.clear();
        camera_ = nullptr;
    }

private:
    /// Hashes names by their characters, so a lookup by string_view builds no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    const Roots& roots_;
    std::unordered_map<std::string, SceneObject*, NameHash, std::equal_to<>> by_name_;  // bare-name lookups
    SceneObject* camera_ = nullptr;  // the main camera, once found
};

}  // namespace marbelo
