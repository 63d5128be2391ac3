/*
 * Turns JSON text into the engine's own JsonValue tree in two steps: nlohmann parses it under a
 * depth limit, then a recursive copy rebuilds the result. Both steps count the outermost value as
 * depth 0, so they agree on what is too deep.
 */
#include "engine/scene/json_reader.h"

#include <nlohmann/json.hpp>

namespace marbelo {

namespace {

using nlohmann::json;

// Recurses once per nesting level, so the depth test bounds the stack. A number or boolean carries
// over its kind alone, not its value.
bool copy_into(const json& from, JsonValue& to, int depth) {
    if (depth > max_json_depth) return false;
    switch (from.type()) {
        case json::value_t::object:
            to.kind = JsonValue::Kind::Object;
            to.items.reserve(from.size());
            for (auto it = from.begin(); it != from.end(); ++it) {
                // Names and items grow in step: member_names[i] belongs to items[i].
                to.member_names.push_back(it.key());
                to.items.emplace_back();
                if (!copy_into(it.value(), to.items.back(), depth + 1)) return false;
            }
            return true;
        case json::value_t::array:
            to.kind = JsonValue::Kind::List;
            to.items.reserve(from.size());
            for (const json& entry : from) {
                to.items.emplace_back();
                if (!copy_into(entry, to.items.back(), depth + 1)) return false;
            }
            return true;
        case json::value_t::string:
            to.kind = JsonValue::Kind::Text;
            to.text = from.get_ref<const std::string&>();
            return true;
        case json::value_t::boolean: to.kind = JsonValue::Kind::Bool; return true;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: to.kind = JsonValue::Kind::Number; return true;
        default: to.kind = JsonValue::Kind::Null; return true;
    }
}

}  // namespace

std::optional<JsonValue> read_json_text(std::string_view text) {
    // The parser keeps its own stack; values nested too deep are dropped as they come, and
    // the text as a whole is refused.
    bool too_deep = false;
    auto depth_limit = [&too_deep](int depth, json::parse_event_t, json&) {
        // A value inside 64 enclosing lists or objects passes, one inside 65 sets the flag. Once
        // set, it makes the parser drop everything that follows.
        if (depth > max_json_depth) too_deep = true;
        return !too_deep;
    };
    json parsed = json::parse(text.begin(), text.end(), depth_limit, false);
    // Both tests are needed: bad syntax gives a discarded value, but a top value dropped by the
    // callback comes back as plain null.
    if (parsed.is_discarded() || too_deep) return std::nullopt;
    JsonValue value;
    if (!copy_into(parsed, value, 0)) return std::nullopt;
    return value;
}

}  // namespace marbelo
