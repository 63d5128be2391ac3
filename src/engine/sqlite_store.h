#pragma once
// The preference store on disk: one SQLite file, read whole at open, written back by save().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/store.h"

struct sqlite3;

namespace marbelo {

/// Closes an SQLite connection; lets std::unique_ptr own one.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};

class SqliteStore final : public PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;
    using Log = std::function<void(std::string_view)>;

    /// Opens the store at `file`, creating it and its directories when absent. A file that is
    /// not a valid store is moved aside to `<file>.damaged-<stamp>` and a fresh store takes its
    /// place. When no file can be used the store lives in memory only, so the game still runs.
    /// Never throws; every problem becomes one line sent to `log`.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log log);

    int32_t get_int(std::string_view key) const override;
    float get_float(std::string_view key) const override;
    std::string get_string(std::string_view key) const override;

    void set_int(std::string_view key, int32_t value) override;
    void set_float(std::string_view key, float value) override;
    void set_string(std::string_view key, std::string_view value) override;

    void save() override;
    void delete_all() override;

    /// Transactions committed by save(); a save with nothing to write leaves it unchanged.
    int committed_transactions() const { return commits_; }
    /// The file this store was asked to use (even when it fell back to memory).
    const std::filesystem::path& path() const { return path_; }
    /// True when the file could not be used and nothing will outlive this run.
    bool in_memory() const { return in_memory_; }
    /// Every key with its value, sorted by key (for the debug console).
    std::vector<std::pair<std::string, Value>> entries() const;

private:
    using Db = std::unique_ptr<sqlite3, SqliteCloser>;
    using Values = std::map<std::string, Value, std::less<>>;

    SqliteStore(Db db, std::filesystem::path path, bool in_memory, Values values, Log log);
    static std::unique_ptr<SqliteStore> open_file(const std::filesystem::path& file, Log& log,
                                                  std::string& error);
    static std::unique_ptr<SqliteStore> open_in_memory(const std::filesystem::path& file, Log log,
                                                       std::string_view why);

    template <class T>
    T get(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool write_changes();

    Db db_;
    std::filesystem::path path_;
    bool in_memory_;
    Values values_;
    std::set<std::string, std::less<>> dirty_;
    bool clear_pending_ = false;  // delete_all() since the last save
    int commits_ = 0;
    Log log_;
};

}  // namespace marbelo
