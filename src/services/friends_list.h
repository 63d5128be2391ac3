#pragma once
// The friends who play, from the answer of the "/me/friends" query.
#include <optional>
#include <string>
#include <string_view>

#include "core/json_value.h"

namespace marbelo {

/// The label text for an answer as the JSON reader read it (nullopt: not JSON): every
/// friend's name in order, joined without a separator. nullopt when the answer is no object
/// or has no "data" (an error answer): the label keeps its text. Past that, the label is
/// emptied and reading stops at the first entry that is not an object with a text "name",
/// keeping the names before it.
std::optional<std::string> friends_label(const std::optional<JsonValue>& answer);

/// A name as a label may show it: control characters (C0, DEL, C1) taken out.
std::string without_control_characters(std::string_view text);

}  // namespace marbelo
