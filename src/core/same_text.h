#pragma once
// Texts compared a character at a time, for the few-character names and labels compared every
// tick (a label's text, an animator's state): fewer instructions than a call of the library's
// compare.
#include <cstddef>
#include <string_view>

namespace marbelo {

inline bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace marbelo
