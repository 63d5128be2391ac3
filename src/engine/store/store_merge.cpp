/*
 * Settles one preference key when both the running game and the store file may have changed it.
 * The key alone picks a rule, and merge_value() applies it to the value at base, the run's value
 * and the one on file. Nothing here reads or writes the store.
 */
#include "engine/store/store_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/keys.h"

namespace marbelo {

namespace {

constexpr std::array<const char*, 7> kCounters = {keys::star_score,     keys::heart_stock, keys::bomb_stock,
                                                  keys::infinity_stock, keys::hint_stock,  keys::g_coin,
                                                  keys::theme_1};
constexpr std::array<const char*, 3> kHighest = {keys::scene, keys::theme_2_state, keys::tutmode};

// Needs at least one digit and nothing else after the prefix: "point_for_12" matches, "point_for_"
// and "point_for_1a" do not.
bool is_best_score(std::string_view key) {
    constexpr std::string_view prefix = "point_for_";
    return key.starts_with(prefix) && key.size() > prefix.size() &&
           key.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// An absent value and one of another type both count as 0.
int32_t int_or_zero(const std::optional<StoreValue>& value) {
    const int32_t* i = value ? std::get_if<int32_t>(&*value) : nullptr;
    return i ? *i : 0;
}

// Clamps before narrowing, so a sum past the int32_t range stops at its limit instead of wrapping.
int32_t saturate(int64_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

MergeRule merge_rule(std::string_view key) {
    if (std::find(kCounters.begin(), kCounters.end(), key) != kCounters.end()) return MergeRule::add;
    if (std::find(kHighest.begin(), kHighest.end(), key) != kHighest.end() || is_best_score(key))
        return MergeRule::highest;
    return MergeRule::latest;
}

StoreValue merge_value(std::string_view key, const std::optional<StoreValue>& base, const StoreValue& run,
                       const std::optional<StoreValue>& on_file) {
    const int32_t* ran = std::get_if<int32_t>(&run);
    if (!ran) return run;  // only whole numbers are counted or ranked
    switch (merge_rule(key)) {
        case MergeRule::add:
            // Adds only what the run changed: base 10, run 15 and file 12 give 12 + 15 - 10 = 17.
            // The 64-bit operands keep the sum from overflowing.
            return saturate(int64_t{int_or_zero(on_file)} + int64_t{*ran} - int64_t{int_or_zero(base)});
        case MergeRule::highest: return std::max(*ran, int_or_zero(on_file));
        case MergeRule::latest: break;
    }
    return run;
}

}  // namespace marbelo
