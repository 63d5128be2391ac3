#pragma once
// The friends who play, from the answer of the "/me/friends" query.
#include <optional>
#include <string>
#include <string_view>

#include "core/json_value.h"

namespace marbelo {

/// The longest name the label shows, and the longest label, in bytes: a name beyond it is cut
/// (at a character's start), and names stop once the label is full. Real names are far shorter;
/// a label of megabytes could not be drawn and would cost its size many times over.
inline constexpr size_t max_friend_name_bytes = 128;
inline constexpr size_t max_friends_label_bytes = 4096;

/// The label text for an answer as the JSON reader read it (nullopt: not JSON): every
/// friend's name in order, joined without a separator. nullopt when the answer is no object
/// or has no "data" (an error answer): the label keeps its text. Past that, the label is
/// emptied and reading stops at the first entry that is not an object with a text "name",
/// keeping the names before it. `*cut` (when given) tells whether a name or the label was cut.
std::optional<std::string> friends_label(const std::optional<JsonValue>& answer, bool* cut = nullptr);

/// At most `max_bytes` of UTF-8 `text`, never ending inside a character.
std::string_view utf8_prefix(std::string_view text, size_t max_bytes);

/// A name as a label may show it: control characters (C0, DEL, C1) taken out.
std::string without_control_characters(std::string_view text);

}  // namespace marbelo
