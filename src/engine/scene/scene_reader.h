#pragma once
// The plain values of a scene file, read with one error line per mistake
// ("FILE: OBJECT/PATH: what: reason"); a value that does not fit keeps its default.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/math.h"

namespace marbelo {

class SceneReader {
public:
    SceneReader(std::vector<std::string>& errors, std::string file_label)
        : file(std::move(file_label)), errors_(errors) {}

    /// The file being read; a prefab's own mistakes name the prefab file.
    std::string file;

    void error(const std::string& where, const std::string& what) { error_in(file, where, what); }
    void error_in(const std::string& in_file, const std::string& where, const std::string& what) {
        errors_.push_back(in_file + ": " + where + ": " + what);
    }
    size_t error_count() const { return errors_.size(); }
    /// Reports every key of an object that is not one of `keys` (a typo would silently do nothing).
    void allow(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> keys);

    // Each reads j[key] into `out` when the key is there; true when it was there and fit.
    bool number(const nlohmann::json& j, const char* key, float& out, const std::string& where);
    /// A number, its fraction dropped ("order": 2), within int32.
    bool whole(const nlohmann::json& j, const char* key, int& out, const std::string& where);
    bool flag(const nlohmann::json& j, const char* key, bool& out, const std::string& where);
    bool text(const nlohmann::json& j, const char* key, std::string& out, const std::string& where);
    bool color(const nlohmann::json& j, const char* key, Color& out, const std::string& where);
    /// [x, y], or [x, y, z] when `z` is given (it keeps its value for [x, y]).
    bool point(const nlohmann::json& j, const char* key, Vec2& out, float* z, const std::string& where,
               const char* usage);

    /// A JSON value that is [x, y] (a third number is allowed and ignored), without an error line.
    static bool point_value(const nlohmann::json& j, Vec2& out);

private:
    std::vector<std::string>& errors_;
};

}  // namespace marbelo
