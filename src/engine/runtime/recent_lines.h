#pragma once
// The lists of what happened that the console prints from (sounds played, log lines) keep the
// latest entries only: a script that plays for hours adds one a frame, without end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marbelo {

/// The most entries such a list keeps; when full, its older half goes.
inline constexpr size_t kRecentKept = 10000;

/// Appends `entry` to `list`, dropping the older half first when the list is full; `dropped`
/// counts every entry dropped so far, so that dropped + list.size() is the number ever added.
inline void add_recent(std::vector<std::string>& list, size_t& dropped, std::string_view entry) {
    if (list.size() >= kRecentKept) {
        const size_t old = list.size() / 2;
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(old));
        dropped += old;
    }
    list.emplace_back(entry);
}

}  // namespace marbelo
