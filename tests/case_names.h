#pragma once
// Pieces of a parameterised test's name made from its case's values, so that CTest and a
// failure name the case ("from_minus90_step_2") rather than its number in the list.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace marbelo {

/// Text as a name: every character but a letter or a digit becomes '_'; empty text is "empty".
inline std::string name_part(std::string_view text) {
    if (text.empty()) return "empty";
    std::string out(text);
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

/// A number as a name: "minus" for the sign and '_' for the point ("0_25", "minus90").
inline std::string name_part(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value < 0 ? -value : value);
    return (value < 0 ? "minus" : "") + name_part(std::string_view(text));
}

}  // namespace marbelo
