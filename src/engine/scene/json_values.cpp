/*
 * Converts field values to JSON and back, and compares JSON values with a tolerance. to_json picks
 * the output by the type held in the variant; from_json picks the check by the wanted FieldKind
 * and hands lists to one shared template that converts element by element. Reference paths go to a
 * finder supplied by the caller, so the same code can check the form of a value or really look
 * objects up. On failure the functions return false, and from_json leaves a reason in `error`.
 */
#include "engine/scene/json_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/scene_object.h"
#include "engine/scene/physical_limits.h"

namespace marbelo {

using nlohmann::json;

// JSON has no infinity or NaN, so those become null. Other values go through the shortest text
// that reads back as the same float: 0.1f gives "0.1" and then the double 0.1, where a plain
// widening would print 0.10000000149011612.
json float_json(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

std::string printable_dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

namespace {

json ref_json(const ObjectRef& r) { return r ? json(r->path()) : json(nullptr); }

}  // namespace

// An empty value and an empty reference both become null, and a set reference becomes its object's
// path. Types without a branch of their own go straight to nlohmann's conversion.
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

bool json_float(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested on the double, before the cast: 1e39 is a valid double but too large for
    // a float, so it is refused and `out` stays as it was.
    if (!fits_float(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool json_int(const json& j, int32_t& out) {
    // Unsigned numbers are tested first because is_number_integer is true for them too. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range check. A number written as
    // 3.0 is a float to the parser and is refused.
    if (j.is_number_unsigned()) {
        if (!fits_int32(static_cast<double>(j.get<uint64_t>()))) return false;
    } else if (j.is_number_integer()) {
        if (!fits_int32(static_cast<double>(j.get<int64_t>()))) return false;
    } else {
        return false;
    }
    out = static_cast<int32_t>(j.get<int64_t>());
    return true;
}

bool accept_any_path(const std::string&, ObjectRef& out, std::string&) {
    out = nullptr;
    return true;
}

namespace {

/// The expectation a value missed, as the loader's and the console's error lines say it.
bool expected(FieldKind kind, std::string& error) {
    error = std::string("expected ") + kind_name(kind);
    return false;
}

/// A number of the right sort but beyond what the field can hold says so, not "expected".
bool number_missed(const json& j, FieldKind kind, std::string& error) {
    // Called after a conversion has failed, to tell the two reasons apart. For an int field, 3.5
    // is the wrong sort and gives the "expected" message, while 3000000000 is whole and is
    // reported as out of range.
    bool whole = j.is_number_integer();
    // The || binds tighter than the ?:, so both int kinds ask for a whole number and every other
    // kind for any number.
    bool in_sort = kind == FieldKind::Int || kind == FieldKind::Ints ? whole : j.is_number();
    if (!in_sort) return expected(kind, error);
    error = j.dump() + " is out of range for " + (kind == FieldKind::Int || kind == FieldKind::Ints ? "int" : "float");
    return false;
}

bool reference(const json& e, const FindObject& find, ObjectRef& out, std::string& error) {
    // Null is a valid empty reference: `find` is not asked and `out` is not written, so callers
    // pass in a reference that is already empty.
    if (e.is_null()) return true;
    if (!e.is_string()) return expected(FieldKind::Object, error);
    return find(e.get<std::string>(), out, error);
}

// Coordinates that are not given stay 0, so [1, 2] read as a Vec3 gives (1, 2, 0). max_size must
// not exceed 3, the size of the local array. `out` is written only when every coordinate
// converted.
bool point(const json& j, size_t min_size, size_t max_size, Vec3& out) {
    if (!j.is_array() || j.size() < min_size || j.size() > max_size) return false;
    float c[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < j.size(); ++i)
        if (!json_float(j[i], c[i])) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

/// A list of one element kind, each converted by `one`.
template <class List, class Read>
bool list_of(const json& j, FieldKind kind, FieldValue& out, std::string& error, Read one) {
    if (!j.is_array()) return expected(kind, error);
    List list(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        typename List::value_type v{};
        // `one` has already set the error when it fails, and `out` is still untouched, so a list
        // is taken whole or not at all.
        if (!one(j[i], v)) return false;
        list[i] = std::move(v);
    }
    out = std::move(list);
    return true;
}

/// The kinds that hold a list of values: each element converted like its single kind.
bool list_from_json(const json& j, FieldKind kind, const FindObject& find, FieldValue& out, std::string& error) {
    switch (kind) {
        case FieldKind::Objects:
            return list_of<ObjectList>(j, kind, out, error, [&](const json& e, ObjectRef& r) {
                // Tested here so that the message names the list kind; reference() would name the
                // single object kind.
                if (!e.is_null() && !e.is_string()) return expected(kind, error);
                return reference(e, find, r, error);
            });
        case FieldKind::Ints:
            // number_missed always returns false, so it serves both to set the message and to fail
            // the element.
            return list_of<IntList>(j, kind, out, error,
                                    [&](const json& e, int32_t& v) { return json_int(e, v) || number_missed(e, kind, error); });
        case FieldKind::Strings:
            return list_of<StringList>(j, kind, out, error, [&](const json& e, std::string& v) {
                if (!e.is_string()) return expected(kind, error);
                v = e.get<std::string>();
                return true;
            });
        case FieldKind::Bools:
            return list_of<BoolList>(j, kind, out, error, [&](const json& e, bool& v) {
                if (!e.is_boolean()) return expected(kind, error);
                v = e.get<bool>();
                return true;
            });
        default: return expected(kind, error);
    }
}

}  // namespace

bool from_json(const json& j, FieldKind kind, const FindObject& find, FieldValue& out, std::string& error) {
    switch (kind) {
        // Only null fits this kind, though `out` is emptied in either case.
        case FieldKind::None: out = std::monostate{}; return j.is_null() || expected(kind, error);
        case FieldKind::Bool: if (!j.is_boolean()) return expected(kind, error); out = j.get<bool>(); return true;
        case FieldKind::Int: {
            int32_t v = 0;
            if (!json_int(j, v)) return number_missed(j, kind, error);
            out = v;
            return true;
        }
        case FieldKind::Float: {
            float v = 0.0f;
            if (!json_float(j, v)) return number_missed(j, kind, error);
            out = v;
            return true;
        }
        case FieldKind::String: if (!j.is_string()) return expected(kind, error); out = j.get<std::string>(); return true;
        case FieldKind::Vec2: {
            Vec3 p;
            if (!point(j, 2, 2, p)) return expected(kind, error);
            out = Vec2{p.x, p.y};
            return true;
        }
        case FieldKind::Vec3: {
            Vec3 p;
            // Two numbers are enough for a Vec3; z is then 0.
            if (!point(j, 2, 3, p)) return expected(kind, error);
            out = p;
            return true;
        }
        case FieldKind::Object: {
            ObjectRef r;
            if (!reference(j, find, r, error)) return false;
            out = r;
            return true;
        }
        case FieldKind::Objects:
        case FieldKind::Ints:
        case FieldKind::Strings:
        case FieldKind::Bools: return list_from_json(j, kind, find, out, error);
    }
    return expected(kind, error);
}

bool json_matches(const json& actual, const json& expected) {
    // Numbers come first so that an int and a float can match: 3 and 3.00005 differ by 0.00005 and
    // count as equal.
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-4;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!json_matches(actual[i], expected[i])) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // With equal sizes, finding every expected key in `actual` also proves that it has no
        // extra ones.
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !json_matches(actual[it.key()], it.value())) return false;
        return true;
    }
    return actual == expected;
}

}  // namespace marbelo
