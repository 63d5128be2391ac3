#pragma once
// How a run that could not reach its store file at launch joins what the file holds once it
// opens: counters add what the run earned or spent, progress keeps the highest value, and every
// other key takes the run's latest write. So nothing earned in such a run is dropped.
#include <optional>
#include <string_view>

#include "engine/store/store_rows.h"

namespace marbelo {

enum class MergeRule {
    latest,   ///< settings and per-level results: the run's value
    add,      ///< the star currency, stocks and running sums: the file's value plus the run's change
    highest,  ///< unlocked levels, best scores, one-way flags: the higher of the two
};

/// The rule for a key of the game (see core/keys.h); unknown keys take the run's value.
MergeRule merge_rule(std::string_view key);

/// The value to keep for `key`: `run` is what the run holds now, `base` what it held when it
/// started (absent: nothing), `on_file` what the file holds (absent: nothing).
StoreValue merge_value(std::string_view key, const std::optional<StoreValue>& base, const StoreValue& run,
                       const std::optional<StoreValue>& on_file);

}  // namespace marbelo
