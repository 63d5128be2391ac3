#pragma once
// Parsed JSON as components read it: objects (name to value), lists, texts, and the other
// kinds told apart only by their kind. The platform's reader builds it (World::read_json).
#include <string>
#include <string_view>
#include <vector>

namespace marbelo {

struct JsonValue {
    enum class Kind { Null, Bool, Number, Text, List, Object };

    Kind kind = Kind::Null;
    std::string text;                       // a Text's characters (UTF-8)
    std::vector<JsonValue> items;           // a List's entries, or an Object's member values
    std::vector<std::string> member_names;  // an Object's member names, in the order of `items`

    bool is_object() const { return kind == Kind::Object; }
    bool is_list() const { return kind == Kind::List; }
    bool is_text() const { return kind == Kind::Text; }
    /// An Object's member by name (the first of that name), or nullptr.
    const JsonValue* member(std::string_view name) const {
        if (!is_object()) return nullptr;
        for (size_t i = 0; i < member_names.size() && i < items.size(); ++i)
            if (member_names[i] == name) return &items[i];
        return nullptr;
    }
};

}  // namespace marbelo
