#pragma once
// Field values to and from JSON: the one converter the scene loader and the console share,
// so a value a scene file may not hold cannot be set from a script either.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/field_value.h"

namespace marbelo {

nlohmann::json to_json(const FieldValue& value);
/// A float as its shortest decimal form, the way designers write it.
nlohmann::json float_json(float f);
/// JSON text that is always printable: text that is not UTF-8 comes out with U+FFFD in place
/// of the bad bytes instead of stopping the program.
std::string printable_dump(const nlohmann::json& j);

/// A JSON number as a float: false when it is no number or lies beyond a float's range.
bool json_float(const nlohmann::json& j, float& out);
/// A JSON whole number as an int32: false when it is no whole number or lies beyond int32.
bool json_int(const nlohmann::json& j, int32_t& out);

/// Finds the object a reference path names; false with a reason when there is none.
using FindObject = std::function<bool(const std::string& path, ObjectRef& out, std::string& error)>;
/// A finder that accepts every path and leaves the reference empty: checks a value's form
/// before the objects it names exist (the loader resolves them once the whole scene does).
bool accept_any_path(const std::string& path, ObjectRef& out, std::string& error);

/// Converts JSON to a value of `kind`; the paths of references go to `find`. False when the
/// JSON does not fit the kind or its range (`error` says why, e.g. "expected int").
bool from_json(const nlohmann::json& j, FieldKind kind, const FindObject& find, FieldValue& out,
               std::string& error);
/// Whether an actual value matches the expected one; numbers within 1e-4.
bool json_matches(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace marbelo
