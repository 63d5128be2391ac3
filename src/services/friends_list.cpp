#include "services/friends_list.h"

namespace marbelo {

std::string without_control_characters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080..U+009F are the two bytes C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::optional<std::string> friends_label(const std::optional<JsonValue>& answer) {
    if (!answer || !answer->is_object()) return std::nullopt;
    const JsonValue* data = answer->member("data");
    if (!data) return std::nullopt;
    std::string label;
    if (!data->is_list()) return label;
    for (const JsonValue& entry : data->items) {
        const JsonValue* name = entry.member("name");  // nullptr as well when entry is no object
        if (!name || !name->is_text()) break;
        label += without_control_characters(name->text);
    }
    return label;
}

}  // namespace marbelo
