#pragma once
// One reader per built-in property of a scene file's object ("body", "sprite", "button", ...).
// Each fills the object's plain data and reports its own mistakes, and copies what it fills from
// one object to another: a copied object (instantiate) gets every property the loader knows.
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
    using Read = void (*)(PropertyContext& context, const nlohmann::json& value);
    using Copy = void (*)(const SceneObject& from, SceneObject& to);
    // A constructor, so that no property can be listed without its copy.
    PropertyReader(const char* key_, Read read_, Copy copy_) : key(key_), read(read_), copy(copy_) {}

    const char* key;
    Read read;
    Copy copy;  // what `read` fills, from one object onto another
};

/// Every built-in property, in the order they are read.
const std::vector<PropertyReader>& property_readers();

/// Every built-in property of `from` onto `to`, by the readers' own copies.
void copy_properties(const SceneObject& from, SceneObject& to);

}  // namespace marbelo
