#pragma once
// One running game per store: a second start of the game on the same save file would keep its
// own copy of the progress in memory, and whichever saved last would undo what the other earned.
// The game holds an advisory lock (flock) on "<store>.lock" beside the file while it runs; the
// system lets it go when the game ends, however it ends (a crash, a kill, a power cut). The lock
// is taken beside the store's real file: a second name for the same store (a symlink, a path
// through a linked folder) finds the same lock.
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
    /// "<real store>.lock", where the real store is real_store_path(store).
    static std::filesystem::path file_for(const std::filesystem::path& store);

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string problem_;
};

/// The store's own file behind `store`: every symlink on the way followed (the last name's too,
/// even when what it names does not exist yet), "." and ".." taken out, made absolute. The
/// game uses this path for the store, its lock, its backup and its damaged copies, so that all
/// of them lie beside the one real file whatever name it was given.
std::filesystem::path real_store_path(const std::filesystem::path& store);

/// What a second start tells the player before it exits.
inline constexpr const char* kAlreadyRunning = "Marbelo is already running with this save file.";

}  // namespace marbelo
