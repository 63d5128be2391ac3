/*
 * Imports a level file by proving it on a windowless game and then adding it to the player's
 * folder, either in one call or in slices. SlicedImport runs the same import on a worker thread
 * and passes a turn between it and the main thread: step() gives the turn to the worker, which
 * gives it back after a proof frame once the slice is spent, or for good when the import is done.
 */
#include "app/level_import.h"

#include <exception>

#include "app/headless_game.h"
#include "replay/own_level_proof.h"
#include "replay/replay_desk.h"
#include "workshop/my_levels.h"

namespace marbelo {

namespace fs = std::filesystem;

LevelImport import_own_level(const fs::path& file, const BuildList& list, const fs::path& player_folder,
                             const std::function<void()>& between_frames) {
    LevelImport out;
    fs::path data_dir = list.data_dir;
    // The proof plays on the store it was recorded with; the player's is not touched.
    HeadlessGame headless(list);
    Game& game = headless.game;
    ReplayDesk runs(game, headless.store, {});
    // Shared with the proof check by reference, so limits_from_time below reads the value left
    // once the proof has been played.
    float time = 0.0f;
    ProofCheck proof = [&](const nlohmann::json& scene, const std::string& run) {
        return play_own_level_proof(game, runs, scene.dump(), run, time, between_frames);
    };
    auto level = import_level_file(file, data_dir, game, headless.registry, proof, out.reason);
    if (!level) return out;
    std::string key = my_level_key(level->level);
    if (!add_my_level(player_folder, key, *level, limits_from_time(time), out.reason)) return out;
    out.added = true;
    out.key = key;
    out.name_en = level->level.name_en;
    out.name_tr = level->level.name_tr;
    return out;
}

std::string import_notice(const LevelImport& result, const fs::path& file, bool turkish) {
    if (result.added) {
        const std::string& name = turkish && !result.name_tr.empty() ? result.name_tr : result.name_en;
        return (turkish ? "Bölümlerime eklendi: " : "Added to My levels: ") + name;
    }
    return (turkish ? "Eklenmedi: " : "Not added: ") + file.filename().string() + ": " + result.reason;
}

SlicedImport::~SlicedImport() {
    // The import under way ends first (a proof is at most a few seconds of work): its thread
    // must not outlive what it reads.
    while (running()) step(std::chrono::seconds(1));
}

bool SlicedImport::start(fs::path file) {
    if (running()) return false;
    file_ = std::move(file);
    turn_ = Turn::Main;
    result_.reset();
    worker_ = std::thread([this] {
        {
            std::unique_lock lock(mutex_);
            // Until the first step() the worker only waits here, so start() itself does no import
            // work.
            turn_changed_.wait(lock, [this] { return turn_ == Turn::Worker; });
        }
        LevelImport result;
        try {
            result = import_own_level(file_, list_, player_folder_, [this] { hand_back_when_due(); });
        } catch (const std::exception& e) {
            // Nothing of an untrusted file may end the game: the import is refused instead.
            result.reason = std::string("the import failed: ") + e.what();
        }
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        turn_ = Turn::Done;
        turn_changed_.notify_all();
    });
    return true;
}

std::optional<LevelImport> SlicedImport::step(std::chrono::microseconds budget) {
    if (!running()) return std::nullopt;
    {
        std::unique_lock lock(mutex_);
        slice_end_ = std::chrono::steady_clock::now() + budget;
        turn_ = Turn::Worker;
        turn_changed_.notify_all();
        // Wakes for a handed-back turn as well as for the end; only the end goes on to join the
        // thread, which makes running() false.
        turn_changed_.wait(lock, [this] { return turn_ != Turn::Worker; });
        if (turn_ != Turn::Done) return std::nullopt;
    }
    worker_.join();
    return std::move(result_);
}

void SlicedImport::hand_back_when_due() {
    // Read without the lock: step() set it before giving the turn and stays blocked until the turn
    // changes. With proof frames of 3 ms, a 4 ms slice ends after the second frame, at 6 ms.
    if (std::chrono::steady_clock::now() < slice_end_) return;
    std::unique_lock lock(mutex_);
    turn_ = Turn::Main;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [this] { return turn_ == Turn::Worker; });
}

}  // namespace marbelo
