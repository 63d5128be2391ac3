#pragma once
// The preference store on disk: one SQLite file, read whole at open, written back by save().
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store.h"
#include "engine/store/store_file.h"

namespace marbelo {

class SqliteStore final : public PreferenceStore {
public:
    using Value = StoreValue;
    using Log = std::function<void(std::string_view)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Options {
        /// How long opening waits for a store that another program holds locked.
        std::chrono::milliseconds busy_wait{3000};
        /// After a failed save, the next attempt waits at least this long.
        std::chrono::milliseconds retry_interval{2000};
        /// Time for the retry interval (tests pass their own).
        Clock clock;
    };

    /// Opens the store at `file`, creating it and its directories when absent. A file that is
    /// not a valid store is moved aside to `<file>.damaged-<stamp>` with its journals, and the
    /// backup of the last store that opened clean takes its place (a fresh store when there is
    /// none). A store from a newer version of the game is left untouched and nothing is saved.
    /// When the file cannot be used yet (locked, unwritable) the run goes on in memory and
    /// later saves try again. Never throws; problems become log lines and a notice.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log log);
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log log, Options options);
    ~SqliteStore() override;

    int32_t get_int(std::string_view key) const override;
    float get_float(std::string_view key) const override;
    std::string get_string(std::string_view key) const override;

    void set_int(std::string_view key, int32_t value) override;
    void set_float(std::string_view key, float value) override;
    void set_string(std::string_view key, std::string_view value) override;

    void save() override;
    void delete_all() override;

    enum class Retry { when_due, now };
    /// Tries again a save that failed, once its retry is due (or `now`, the run's last chance
    /// before it exits); does nothing when no save is waiting. Called every frame, so a run
    /// whose save failed catches up without waiting for the game's next save.
    void retry_failed_save(Retry when = Retry::when_due);

    /// The run's last save, as the game ends: a store that another program holds locked is
    /// waited for up to `patience`, tried every tenth of a second. True when nothing is left
    /// unsaved (or the store is one that is never written); false, with a line in the log, when
    /// the changes are lost: the game then says so where the player looks (exit_failure()).
    bool save_before_exit(std::chrono::milliseconds patience);
    /// What the player is told when save_before_exit() failed.
    std::string exit_failure() const;

    /// Copies the store as it opened to its backup (the last good copy), once a launch and only
    /// for a store that opened clean. save() does it first when it comes before; the game calls
    /// it once its first frame is shown, so the copy does not hold up the start.
    void back_up_launch_state();

    /// Transactions committed by save(); a save with nothing to write leaves it unchanged.
    int committed_transactions() const { return commits_; }
    /// The file this store was asked to use (even when it is not writing it).
    const std::filesystem::path& path() const { return path_; }
    /// True while the file is not open: what the run changes is kept in memory only.
    bool in_memory() const { return !db_; }
    /// Saves that could not be written since the last one that was.
    int failed_saves() const { return failed_saves_; }
    /// Every key with its value, sorted by key (for the debug console).
    std::vector<std::pair<std::string, Value>> entries() const;

    /// The latest line for the player about the store ("" when all is well).
    const std::string& notice() const { return notice_; }
    /// The notice once: a line not handed out before, else "".
    std::string take_notice();

private:
    SqliteStore(std::filesystem::path path, Log log, Options options);

    void open_at_launch();
    void recover_damaged(const std::string& reason);
    bool attach(const StoreVerdict& verdict, bool backup, std::string& error);
    bool retry_attach(std::string& error);
    void run_in_memory(const std::string& reason, const std::string& player_line);
    void join_file_values(const StoreValues& on_file);

    template <class T>
    T get(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool write_changes(std::string& error);
    void save_failed(const std::string& reason);
    void say(const std::string& line) const;
    void tell_player(std::string line);

    std::filesystem::path path_;
    Log log_;
    Options options_;
    SqliteDb db_;
    std::unique_ptr<RowWriter> writer_;
    StoreValues values_;
    std::set<std::string, std::less<>> dirty_;
    bool clear_pending_ = false;  // delete_all() since the last save
    bool backup_due_ = false;     // the launch's backup is still to be taken
    int commits_ = 0;

    // A run that started without its file: what it held at launch, for joining the file later.
    bool joined_ = true;
    StoreValues launch_values_;
    bool frozen_ = false;  // a newer version's store: never written
    int failed_saves_ = 0;
    std::string failure_;  // why the last save failed, "" when it did not
    std::chrono::steady_clock::time_point next_try_{};

    std::string notice_;
    bool notice_taken_ = true;
};

}  // namespace marbelo
