#pragma once
// One running game per store: a second start of the game on the same save file would keep its
// own copy of the progress in memory, and whichever saved last would undo what the other earned.
// The game holds an advisory lock (flock) on "<store>.lock" beside the file while it runs; the
// system lets it go when the game ends, however it ends (a crash, a kill, a power cut).
#include <filesystem>
#include <string>

namespace marbelo {

class StoreLock {
public:
    enum class State {
        held,         ///< this run holds the lock
        taken,        ///< another running game holds it
        unavailable,  ///< no lock file can be made here (a read-only folder...): the run goes on unguarded
    };

    /// Tries once to take the lock for the store at `store`; never waits.
    explicit StoreLock(const std::filesystem::path& store);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return state_; }
    /// Why the lock could not be used (for the log), "" when it is held.
    const std::string& problem() const { return problem_; }
    /// "<store>.lock".
    static std::filesystem::path file_for(const std::filesystem::path& store);

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string problem_;
};

/// What a second start tells the player before it exits.
inline constexpr const char* kAlreadyRunning = "Marbelo is already running with this save file.";

}  // namespace marbelo
