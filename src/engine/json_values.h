#pragma once
// Field values to and from JSON, for the console and the tests.
#include <nlohmann/json.hpp>
#include <string>

#include "core/field_value.h"

namespace marbelo {

class Game;

nlohmann::json to_json(const FieldValue& value);
/// A float as its shortest decimal form, the way designers write it.
nlohmann::json float_json(float f);
/// Converts JSON to a value of `kind`; object paths are looked up in the game. False when
/// the JSON does not fit the kind (`error` says why).
bool from_json(const nlohmann::json& j, FieldKind kind, Game& game, FieldValue& out, std::string& error);
/// Whether an actual value matches the expected one; numbers within 1e-4.
bool json_matches(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace marbelo
