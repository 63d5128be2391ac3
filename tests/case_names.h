#pragma once
// Pieces of a parameterised test's name made from its case's values, so that CTest and a
// failure name the case ("from_minus90_step_2") rather than its number in the list.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace marbelo {

/// Text as a name: each run of characters other than letters and digits becomes one '_', none
/// at either end; text with neither letters nor digits is "empty".
inline std::string name_part(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    if (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "empty" : out;
}

/// A number as a name: "minus" for the sign and '_' for the point ("0_25", "minus90").
inline std::string name_part(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value < 0 ? -value : value);
    return (value < 0 ? "minus" : "") + name_part(std::string_view(text));
}

/// The name of a case that prints itself (a PrintTo of its own): "B right -> C" names its case
/// "B_right_C".
template <class Case>
std::string printed_name(const Case& c) {
    return name_part(::testing::PrintToString(c));
}

}  // namespace marbelo
