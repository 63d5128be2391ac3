// Any bytes as the social network's answer to the friends query, read as the game reads it and
// made into the friends label. A crash, a sanitizer report, or a label that is not valid UTF-8,
// still holds a control character or is longer than the label's cap, is a finding.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/json_reader.h"
#include "services/friends_list.h"

namespace {

bool has_control_character(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

bool valid_utf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> label = marbelo::friends_label(marbelo::read_json_text(answer));
    if (label && (has_control_character(*label) || !valid_utf8(*label) || label->size() > marbelo::max_friends_label_bytes))
        __builtin_trap();
    return 0;
}
