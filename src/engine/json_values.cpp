#include "engine/json_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/scene_object.h"
#include "engine/game.h"

namespace marbelo {

using nlohmann::json;

json float_json(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

namespace {

json ref_json(const ObjectRef& r) { return r ? json(r->path()) : json(nullptr); }

}  // namespace

json to_json(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, float>) return float_json(v);
            else if constexpr (std::is_same_v<T, Vec2>) return json::array({float_json(v.x), float_json(v.y)});
            else if constexpr (std::is_same_v<T, Vec3>) return json::array({float_json(v.x), float_json(v.y), float_json(v.z)});
            else if constexpr (std::is_same_v<T, ObjectRef>) return ref_json(v);
            else if constexpr (std::is_same_v<T, ObjectList>) {
                json a = json::array();
                for (auto& r : v) a.push_back(ref_json(r));
                return a;
            } else if constexpr (std::is_same_v<T, BoolList>) {
                json a = json::array();
                for (bool b : v) a.push_back(b);
                return a;
            } else return json(v);
        },
        value);
}

bool from_json(const json& j, FieldKind kind, Game& game, FieldValue& out, std::string& error) {
    auto object = [&](const json& e, ObjectRef& r) {
        if (e.is_null()) return true;
        if (!e.is_string()) return false;
        r = game.find_any(e.get<std::string>());
        if (!r) error = "no object at " + e.get<std::string>();
        return static_cast<bool>(r);
    };
    switch (kind) {
        case FieldKind::None: out = std::monostate{}; return j.is_null();
        case FieldKind::Bool: if (!j.is_boolean()) break; out = j.get<bool>(); return true;
        case FieldKind::Int: if (!j.is_number_integer()) break; out = j.get<int32_t>(); return true;
        case FieldKind::Float: if (!j.is_number()) break; out = j.get<float>(); return true;
        case FieldKind::String: if (!j.is_string()) break; out = j.get<std::string>(); return true;
        case FieldKind::Vec2:
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) break;
            out = Vec2{j[0].get<float>(), j[1].get<float>()};
            return true;
        case FieldKind::Vec3:
            if (!j.is_array() || j.size() < 2 || j.size() > 3) break;
            for (auto& e : j) if (!e.is_number()) return error = "expected numbers", false;
            out = Vec3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
            return true;
        case FieldKind::Object: {
            ObjectRef r;
            if (!object(j, r)) return false;
            out = r;
            return true;
        }
        case FieldKind::Objects: {
            if (!j.is_array()) break;
            ObjectList list(j.size());
            for (size_t i = 0; i < j.size(); ++i) if (!object(j[i], list[i])) return false;
            out = list;
            return true;
        }
        case FieldKind::Ints: {
            if (!j.is_array()) break;
            IntList list;
            for (auto& e : j) { if (!e.is_number_integer()) return error = "expected ints", false; list.push_back(e.get<int32_t>()); }
            out = list;
            return true;
        }
        case FieldKind::Strings: {
            if (!j.is_array()) break;
            StringList list;
            for (auto& e : j) { if (!e.is_string()) return error = "expected strings", false; list.push_back(e.get<std::string>()); }
            out = list;
            return true;
        }
        case FieldKind::Bools: {
            if (!j.is_array()) break;
            BoolList list;
            for (auto& e : j) { if (!e.is_boolean()) return error = "expected bools", false; list.push_back(e.get<bool>()); }
            out = list;
            return true;
        }
    }
    error = std::string("expected ") + kind_name(kind);
    return false;
}

bool json_matches(const json& actual, const json& expected) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-4;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!json_matches(actual[i], expected[i])) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !json_matches(actual[it.key()], it.value())) return false;
        return true;
    }
    return actual == expected;
}

}  // namespace marbelo
