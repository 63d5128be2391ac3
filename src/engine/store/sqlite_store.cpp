#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <thread>

#include "engine/store/store_merge.h"

namespace marbelo {
namespace fs = std::filesystem;

namespace {

using Kind = StoreVerdict::Kind;

// Same type and same bits: 0.0f and -0.0f differ, and a NaN equals itself.
bool same(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

std::optional<StoreValue> find(const StoreValues& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<StoreValue>(it->second);
}

constexpr const char* kCannotSave = "Progress cannot be saved right now; the game keeps trying.";
constexpr const char* kRestored = "The save file was damaged; the last good copy was restored.";
constexpr const char* kInUse = "The save file is in use by another program; progress will be saved once it is free.";

}  // namespace

SqliteStore::SqliteStore(fs::path path, Log log, Options options)
    : path_(std::move(path)), log_(std::move(log)), options_(std::move(options)) {
    if (!options_.clock) options_.clock = [] { return std::chrono::steady_clock::now(); };
}

SqliteStore::~SqliteStore() {
    writer_.reset();  // its statement goes before the connection
    close_store(std::move(db_));
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Log log) {
    return open(file, std::move(log), Options{});
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Log log, Options options) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(log), std::move(options)));
    store->open_at_launch();
    return store;
}

void SqliteStore::open_at_launch() {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    const auto give_up = std::chrono::steady_clock::now() + options_.busy_wait;
    StoreVerdict verdict = examine_store(path_);
    while (verdict.kind == Kind::busy && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        verdict = examine_store(path_);
    }
    std::string error;
    switch (verdict.kind) {
        case Kind::fresh:
            // Only a store that never opened clean is empty without a backup: one that vanished
            // or was emptied (a restore cut short, a file system's repair) comes back.
            if (examine_store(backup_path(path_)).kind == Kind::valid)
                return recover_damaged(fs::exists(path_, ec) ? "the file is empty" : "the file is missing");
            [[fallthrough]];
        case Kind::valid:
            if (attach(verdict, verdict.kind == Kind::valid, error)) return;
            values_ = launch_values_ = verdict.values;  // play with what it holds; save once it can
            changed();
            return run_in_memory(error, kCannotSave);
        case Kind::damaged: return recover_damaged(verdict.reason);
        case Kind::newer:
            frozen_ = true;
            return run_in_memory(verdict.reason + "; left untouched",
                                 "This save is from a newer version of Marbelo; progress will not be saved.");
        case Kind::busy:
            return run_in_memory("locked by another program (" + verdict.reason + ")", kInUse);
        case Kind::unusable: return run_in_memory(verdict.reason, kCannotSave);
    }
}

// Moves the damaged file aside and puts the backup of the last clean store in its place.
void SqliteStore::recover_damaged(const std::string& reason) {
    fs::path aside;
    std::string error;
    if (!move_aside(path_, aside, error)) {
        frozen_ = true;  // writing beside a damaged file we cannot move would lose it
        return run_in_memory("damaged (" + reason + ") and cannot be moved aside: " + error,
                             "The save file is damaged and cannot be repaired; progress will not be saved.");
    }
    std::error_code ec;
    std::string moved = fs::exists(aside, ec) || fs::exists(with_suffix(aside, "-wal"), ec)
                            ? "; moved it to " + aside.string()
                            : "";
    bool restored = examine_store(backup_path(path_)).kind == Kind::valid && restore_backup(path_, error);
    StoreVerdict verdict = restored ? examine_store(path_) : StoreVerdict{};
    if (restored && verdict.kind == Kind::valid && attach(verdict, false, error)) {
        say("preference store " + path_.string() + ": " + reason + moved + "; restored the last good copy");
        return tell_player(kRestored);
    }
    if (restored) say("preference store " + path_.string() + ": the restored copy cannot be used: " + error);
    if (restored) fs::remove(path_, ec);
    if (!attach(StoreVerdict{}, false, error))
        return run_in_memory("damaged (" + reason + ")" + moved + "; cannot start a fresh store: " + error,
                             kCannotSave);
    say("preference store " + path_.string() + ": damaged (" + reason + ")" + moved + "; started a fresh store");
    tell_player("The save file was damaged and has been set aside; progress starts afresh.");
}

// Opens the file for the run; `backup` copies it first, once per launch.
bool SqliteStore::attach(const StoreVerdict& verdict, bool backup, std::string& error) {
    SqliteDb db = connect_store(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return error = "cannot open it", false;
    if (!use_write_ahead_log(db.get(), error)) return false;
    const int64_t layout = verdict.kind == Kind::fresh ? 0 : verdict.layout;
    db_ = std::move(db);
    backup_due_ = backup;
    // A store in today's layout is copied when the run first writes to it (or once the first
    // frame is shown); one that needs rebuilding is copied before the rebuild writes.
    if (layout != kCurrentLayout) back_up_launch_state();
    if (!prepare_layout(db_.get(), layout, verdict.values)) {
        error = std::string("cannot prepare it: ") + sqlite3_errmsg(db_.get());
        close_store(std::move(db_));
        return false;
    }
    writer_ = std::make_unique<RowWriter>(db_.get());
    if (joined_) values_ = verdict.values;
    else join_file_values(verdict.values);
    changed();
    return true;
}

// A run that started without its file opens it now, or says why it cannot.
bool SqliteStore::retry_attach(std::string& error) {
    StoreVerdict verdict = examine_store(path_);
    // A last good copy that could not be put back at launch (a full disk) goes back first, and
    // the run's changes join it; a fresh store in its place would leave its progress behind.
    const bool put_back = verdict.kind == Kind::fresh && examine_store(backup_path(path_)).kind == Kind::valid;
    if (put_back) {
        if (!restore_backup(path_, error)) return false;
        verdict = examine_store(path_);
    }
    if (verdict.kind != Kind::valid && verdict.kind != Kind::fresh) {
        error = verdict.reason.empty() ? "the file cannot be used" : verdict.reason;
        return false;
    }
    if (!attach(verdict, verdict.kind == Kind::valid && !put_back, error)) return false;
    if (put_back) {
        say("preference store " + path_.string() + ": restored the last good copy");
        tell_player(kRestored);
    }
    return true;
}

void SqliteStore::join_file_values(const StoreValues& on_file) {
    // After delete_all() the run's keys are all there is; otherwise each changed key joins
    // the file's value by its rule, and every other key reads what the file holds.
    StoreValues joined = clear_pending_ ? StoreValues{} : on_file;
    for (const std::string& key : dirty_) {
        const StoreValue& run = values_.at(key);
        joined[key] = clear_pending_ ? run : merge_value(key, find(launch_values_, key), run, find(on_file, key));
    }
    values_ = std::move(joined);
    launch_values_.clear();
    joined_ = true;
}

void SqliteStore::run_in_memory(const std::string& reason, const std::string& player_line) {
    joined_ = false;
    say("preference store " + path_.string() + ": " + reason +
        (frozen_ ? "; nothing will be saved this run" : "; keeping changes in memory and trying again while you play"));
    tell_player(player_line);
}

template <class T>
T SqliteStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
}

int32_t SqliteStore::get_int(std::string_view key) const { return get<int32_t>(key); }
float SqliteStore::get_float(std::string_view key) const { return get<float>(key); }
std::string SqliteStore::get_string(std::string_view key) const { return get<std::string>(key); }

void SqliteStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && same(it->second, value)) return;  // keeps no-change saves free
    std::string owned(key);
    values_.insert_or_assign(owned, std::move(value));
    dirty_.insert(std::move(owned));
    changed();
}

void SqliteStore::set_int(std::string_view key, int32_t value) { set(key, Value(std::in_place_type<int32_t>, value)); }
void SqliteStore::set_float(std::string_view key, float value) { set(key, Value(std::in_place_type<float>, value)); }
void SqliteStore::set_string(std::string_view key, std::string_view value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

void SqliteStore::delete_all() {
    values_.clear();
    changed();
    dirty_.clear();
    clear_pending_ = true;
}

void SqliteStore::back_up_launch_state() {
    if (!backup_due_ || !db_) return;
    backup_due_ = false;
    std::string error;
    if (!back_up(db_.get(), path_, error))
        say("preference store " + path_.string() + ": no backup this time (" + error + ")");
}

void SqliteStore::retry_failed_save(Retry when) {
    if (failure_.empty()) return;
    if (when == Retry::now) next_try_ = {};
    save();
}

bool SqliteStore::save_before_exit(std::chrono::milliseconds patience) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    for (;;) {
        next_try_ = {};  // no retry interval now: this is the last chance
        save();
        if (failure_.empty() || frozen_) return true;
        if (std::chrono::steady_clock::now() >= give_up) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    say("preference store " + path_.string() + ": " + exit_failure());
    return false;
}

std::string SqliteStore::exit_failure() const {
    return "the last changes of this game could not be saved (" + failure_ + ") and are lost";
}

void SqliteStore::save() {
    if ((dirty_.empty() && !clear_pending_) || frozen_) return;  // nothing to do: no disk access at all
    // After a failure the file is tried again at a bounded rate, not on every frame's save.
    if (!failure_.empty() && options_.clock() < next_try_) return;
    std::string error;
    if (!db_ && !retry_attach(error)) return save_failed(error);
    back_up_launch_state();  // the store as it opened, before the run's first write
    if (!write_changes(error)) return save_failed(error);
    if (!failure_.empty()) {
        say("preference store " + path_.string() + ": saved again after " + std::to_string(failed_saves_) +
            " failed attempts");
        // The player who was told saving is held up hears that it works again.
        if (notice_ == kCannotSave || notice_ == kInUse) tell_player("Progress is being saved again.");
    }
    failure_.clear();
    failed_saves_ = 0;
    dirty_.clear();
    clear_pending_ = false;
    ++commits_;
}

// One transaction, so a crash leaves either every change since the last save or none.
bool SqliteStore::write_changes(std::string& error) {
    bool ok = writer_->begin();
    if (ok && clear_pending_) ok = writer_->clear();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) ok = writer_->put(*it, values_.at(*it));
    if (ok && writer_->commit()) return true;
    error = sqlite3_errmsg(db_.get());  // read before ROLLBACK replaces it
    writer_->rollback();
    return false;
}

// Logs once per change of state (first failure, another reason), with the count so far.
void SqliteStore::save_failed(const std::string& reason) {
    ++failed_saves_;
    next_try_ = options_.clock() + options_.retry_interval;
    if (reason == failure_) return;
    const bool first = failure_.empty();
    failure_ = reason;
    say("preference store " + path_.string() + ": save failed (" + reason + "), " + std::to_string(failed_saves_) +
        (failed_saves_ == 1 ? " attempt" : " attempts") + " so far; changes are kept and tried again every " +
        std::to_string(options_.retry_interval.count()) + " ms");
    if (first && notice_.empty()) tell_player(kCannotSave);
}

void SqliteStore::say(const std::string& line) const {
    if (log_) log_(line);
}

void SqliteStore::tell_player(std::string line) {
    notice_ = std::move(line);
    notice_taken_ = false;
}

std::string SqliteStore::take_notice() {
    if (notice_taken_) return "";
    notice_taken_ = true;
    return notice_;
}

std::vector<std::pair<std::string, SqliteStore::Value>> SqliteStore::entries() const {
    return {values_.begin(), values_.end()};  // a std::map is already sorted by key
}

}  // namespace marbelo
