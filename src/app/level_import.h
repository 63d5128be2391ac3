#pragma once
// Adding a shared level file to the player's "My levels", as `marbelo import`, a file dropped on
// the game's window and the console's `drop` all do: the file read and checked, its proof played
// on a windowless game of its own (the player's store is never touched), and only then the level
// written into the player's folder.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/build_list.h"

namespace marbelo {

struct LevelImport {
    bool added = false;
    std::string key;  // the key it is kept under, once added
    std::string name_en;
    std::string name_tr;
    std::string reason;  // why it was refused: one line
};

/// The whole import at once. `between_frames` runs after each frame of the proof.
LevelImport import_own_level(const std::filesystem::path& file, const BuildList& list,
                             const std::filesystem::path& player_folder,
                             const std::function<void()>& between_frames = {});

/// The line the player reads when an import ends: "Added to My levels: NAME" or
/// "Not added: FILE: REASON" (the reason in English), in Turkish when `turkish`.
std::string import_notice(const LevelImport& result, const std::filesystem::path& file, bool turkish);

/// An import played in slices of the main thread's time. Its work runs on a thread of its own,
/// but only while the main thread waits in step(): the two never run at once, so nothing they
/// could share (the log, the physics library's few globals) is ever touched by both together,
/// and the result is the same however the time is sliced.
class SlicedImport {
public:
    SlicedImport(BuildList list, std::filesystem::path player_folder)
        : list_(std::move(list)), player_folder_(std::move(player_folder)) {}
    ~SlicedImport();
    SlicedImport(const SlicedImport&) = delete;
    SlicedImport& operator=(const SlicedImport&) = delete;

    /// Begins importing `file`; false while another import is running.
    bool start(std::filesystem::path file);
    bool running() const { return worker_.joinable(); }
    const std::filesystem::path& file() const { return file_; }
    /// Runs the import for about `budget` (at least one frame of its proof); its result once it
    /// has ended, after which it is no longer running.
    std::optional<LevelImport> step(std::chrono::microseconds budget);

private:
    enum class Turn { Main, Worker, Done };
    /// On the worker, after each frame of the proof: the slice used up, the main thread goes on.
    void hand_back_when_due();

    BuildList list_;
    std::filesystem::path player_folder_;
    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable turn_changed_;
    Turn turn_ = Turn::Main;
    std::chrono::steady_clock::time_point slice_end_;
    std::optional<LevelImport> result_;
    std::thread worker_;
};

}  // namespace marbelo
