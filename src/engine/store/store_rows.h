#pragma once
// The rows of the preference store's table: how a value is laid out in its columns, the
// checksum that lets a damaged or hand-edited row be told from a good one, and the cached
// statements that write rows.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace marbelo {

using StoreValue = std::variant<int32_t, float, std::string>;
using StoreValues = std::map<std::string, StoreValue, std::less<>>;

/// Layout versions of the table; `user_version` in the file's header holds one of them.
/// 1: key, type, int_value, float_value, text_value (rowid table).
/// 2: the same columns plus `checksum`, without rowid (one page per small save).
inline constexpr int64_t kFirstLayout = 1;
inline constexpr int64_t kCurrentLayout = 2;

/// The statement that creates the table at the current layout under `table`.
std::string create_table_sql(std::string_view table);

/// Checksum of one row: the key, the type and the value's exact bits.
int64_t row_checksum(std::string_view key, const StoreValue& value);

/// Reads every row of `prefs` written at `layout` into `values`. Returns false with an SQLite
/// error in `error` when the table cannot be read, and false with `damage` set when a row does
/// not hold a value this layout can write (wrong column type, an int out of the 32-bit range,
/// an unknown type, a checksum that does not match).
bool read_rows(sqlite3* db, int64_t layout, StoreValues& values, std::string& error, std::string& damage);

/// Writes rows at the current layout through statements prepared once.
class RowWriter {
public:
    explicit RowWriter(sqlite3* db) : db_(db) {}
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    /// Starts a transaction that holds the write lock from its start; false when it cannot.
    bool begin();
    /// Commits the transaction begin() started; false (still in it) on an SQLite error.
    bool commit();
    /// Abandons the transaction begin() started.
    void rollback();

    /// Inserts or replaces one row of `prefs`; false on an SQLite error.
    bool put(const std::string& key, const StoreValue& value);
    /// Deletes every row of `prefs`.
    bool clear();

private:
    bool run(sqlite3_stmt*& stmt, const char* sql);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace marbelo
