#pragma once
// One reader per built-in property of a scene file's object ("body", "sprite", "button", ...).
// Each fills the object's plain data and reports its own mistakes.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/scene_object.h"
#include "engine/scene/scene_reader.h"

namespace marbelo {

/// Reads a widget's list of bindings; the loader resolves their targets once the scene exists.
using BindingReader = std::function<void(const nlohmann::json& list, const std::string& where, std::vector<Binding>& out)>;

/// What a property reader works on.
struct PropertyContext {
    SceneReader& reader;
    SceneObject& object;
    const std::string& where;  // the object's path, for error lines
    const BindingReader& bindings;
};

struct PropertyReader {
    const char* key;
    void (*read)(PropertyContext& context, const nlohmann::json& value);
};

/// Every built-in property, in the order they are read.
const std::vector<PropertyReader>& property_readers();

}  // namespace marbelo
