/*
 * Reads build.json into an ordered list of scenes and looks them up by name or by position. A
 * scene's place in the list is its build index, so the order in the file matters. Loading is all
 * or nothing: the first bad entry ends it with a message and no list.
 */
#include "engine/scene/build_list.h"

#include <nlohmann/json.hpp>

#include "engine/scene/text_file.h"

namespace marbelo {

std::optional<int> BuildList::index_of(const std::string& name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// Any int may be passed: a negative or too large index gives null. The pointer leads into
// `scenes`, so changing that list can invalidate it.
const SceneEntry* BuildList::at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes.size()) return nullptr;
    return &scenes[static_cast<size_t>(index)];
}

std::optional<BuildList> BuildList::load(const std::filesystem::path& data_dir, std::string& error) {
    std::filesystem::path file = data_dir / "build.json";
    std::string text, why;
    if (!read_text_file(file, text, why)) {
        error = file.string() + ": cannot open the build list (" + why + ")";
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // turns into an error.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = file.string() + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}";
        return std::nullopt;
    }
    BuildList list;
    list.data_dir = data_dir;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& e = doc["scenes"][i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string()) {
            error = file.string() + ": scenes[" + std::to_string(i) + "]: needs a string name and file";
            return std::nullopt;
        }
        std::string name = e["name"];
        // Looks through the entries added so far, so with two equal names the second is the one
        // reported.
        if (list.index_of(name)) {
            error = file.string() + ": scenes[" + std::to_string(i) + "]: scene name " + name + " listed twice";
            return std::nullopt;
        }
        list.scenes.push_back({name, e["file"].get<std::string>()});
    }
    return list;
}

}  // namespace marbelo
