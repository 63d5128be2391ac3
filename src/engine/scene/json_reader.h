#pragma once
// The platform's JSON reader behind World::read_json, on nlohmann-json.
#include <optional>
#include <string_view>

#include "core/json_value.h"

namespace marbelo {

/// Nesting deeper than this refuses the whole text: no answer the game reads comes close, and
/// the copy into JsonValue stays shallow on the stack.
inline constexpr int max_json_depth = 64;

/// The parsed text, or nullopt when it is not JSON or nests deeper than max_json_depth.
std::optional<JsonValue> read_json_text(std::string_view text);

}  // namespace marbelo
