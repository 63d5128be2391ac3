#include "services/friends_list.h"

#include <algorithm>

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

std::string_view utf8_prefix(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t end = max_bytes;
    // Back to the start of the character that would be split: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::optional<std::string> friends_label(const std::optional<JsonValue>& answer, bool* cut) {
    if (cut) *cut = false;
    if (!answer || !answer->is_object()) return std::nullopt;
    const JsonValue* data = answer->member("data");
    if (!data) return std::nullopt;
    std::string label;
    if (!data->is_list()) return label;
    for (const JsonValue& entry : data->items) {
        const JsonValue* name = entry.member("name");  // nullptr as well when entry is no object
        if (!name || !name->is_text()) break;
        std::string shown = without_control_characters(utf8_prefix(name->text, max_friend_name_bytes * 4));
        std::string_view fitting = utf8_prefix(shown, std::min(max_friend_name_bytes, max_friends_label_bytes - label.size()));
        if (cut && fitting.size() < shown.size()) *cut = true;
        label += fitting;
        if (label.size() >= max_friends_label_bytes) {
            if (cut && &entry != &data->items.back()) *cut = true;
            break;
        }
    }
    return label;
}

}  // namespace marbelo
