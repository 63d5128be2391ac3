#pragma once
// Scene files: JSON text to scene objects, with every mistake reported as one line
// "FILE: OBJECT/PATH: Class.field: reason".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/scene_object.h"

namespace marbelo {

struct LoadedScene {
    std::vector<std::unique_ptr<SceneObject>> roots;
    int theme = 1;  // the world the scene belongs to: 1, or 2 for levels 11 to 20
};

/// Builds the objects of a scene file's text. `file_label` names the file in error lines;
/// prefabs are read relative to `data_dir`. Returns false (and fills `errors`) on any error.
bool load_scene_text(World& world, const ComponentRegistry& registry, const std::string& text,
                     const std::string& file_label, const std::filesystem::path& data_dir, LoadedScene& out,
                     std::vector<std::string>& errors);

bool load_scene_file(World& world, const ComponentRegistry& registry, const std::filesystem::path& data_dir,
                     const std::filesystem::path& file, LoadedScene& out, std::vector<std::string>& errors);

}  // namespace marbelo
