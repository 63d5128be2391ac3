#include "engine/scene/scene_reader.h"


#include "engine/scene/json_values.h"
#include "engine/scene/physical_limits.h"

namespace marbelo {

using nlohmann::json;

void SceneReader::allow(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) error(where, "unknown property \"" + it.key() + "\"");
    }
}

bool SceneReader::number(const json& j, const char* key, float& out, const std::string& where) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (json_float(v, out)) return true;
    error(where, std::string(key) + (v.is_number() ? ": " + v.dump() + " is out of range" : ": expected a number"));
    return false;
}

bool SceneReader::whole(const json& j, const char* key, int& out, const std::string& where) {
    float v = 0.0f;
    if (!number(j, key, v, where)) return false;
    if (!fits_int32(v)) {
        error(where, std::string(key) + ": " + j[key].dump() + " is out of range");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool SceneReader::flag(const json& j, const char* key, bool& out, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) {
        error(where, std::string(key) + ": expected true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool SceneReader::text(const json& j, const char* key, std::string& out, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_string()) {
        error(where, std::string(key) + ": expected a string");
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool SceneReader::color(const json& j, const char* key, Color& out, const std::string& where) {
    if (!j.contains(key)) return false;
    const json& c = j[key];
    if (!c.is_array() || c.size() < 3 || c.size() > 4) {
        error(where, std::string(key) + ": expected [r, g, b] or [r, g, b, a]");
        return false;
    }
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < c.size(); ++i)
        if (!json_float(c[i], v[i])) {
            error(where, std::string(key) + ": expected numbers");
            return false;
        }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool SceneReader::point_value(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    float c[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < j.size(); ++i)
        if (!json_float(j[i], c[i])) return false;
    out = {c[0], c[1]};
    return true;
}

bool SceneReader::point(const json& j, const char* key, Vec2& out, float* z, const std::string& where,
                        const char* usage) {
    if (!j.contains(key)) return false;
    const json& p = j[key];
    bool numbers = p.is_array() && p.size() >= 2 && p.size() <= 3;
    for (size_t i = 0; numbers && i < p.size(); ++i) numbers = p[i].is_number();
    if (!numbers) {
        error(where, std::string(key) + ": expected " + usage);
        return false;
    }
    float c[3] = {out.x, out.y, z ? *z : 0.0f};
    for (size_t i = 0; i < p.size(); ++i)
        if (!json_float(p[i], c[i])) {
            error(where, std::string(key) + ": " + p[i].dump() + " is out of range");
            return false;
        }
    out = {c[0], c[1]};
    if (z && p.size() == 3) *z = c[2];
    return true;
}

}  // namespace marbelo
