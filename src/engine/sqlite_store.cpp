#include "engine/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace marbelo {
namespace fs = std::filesystem;

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

namespace {

using Conn = std::unique_ptr<sqlite3, SqliteCloser>;
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Marks a file as ours: "MRBL" in the header's application id, plus the layout version.
constexpr uint32_t kApplicationId = 0x4D52424C;
constexpr uint32_t kUserVersion = 1;
// Another instance of the game may hold the file for a moment; wait briefly, not forever.
constexpr int kBusyTimeoutMs = 250;
constexpr std::array<const char*, 3> kJournals = {"-journal", "-wal", "-shm"};

// The `type` column holds the index of the value's alternative in SqliteStore::Value.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kText = 2;

const std::vector<std::vector<std::string>>& expected_columns() {
    // name, declared type, primary-key position: as PRAGMA table_info reports them.
    static const std::vector<std::vector<std::string>> columns = {
        {"key", "TEXT", "1"},        {"type", "INTEGER", "0"}, {"int_value", "INTEGER", "0"},
        {"float_value", "REAL", "0"}, {"text_value", "TEXT", "0"},
    };
    return columns;
}

void say(const SqliteStore::Log& log, const std::string& line) {
    if (log) log(line);
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

Conn connect(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    Conn db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

// A connection that only looks: it never writes a statement and, closing, never checkpoints
// the write-ahead log into the file, so a damaged file keeps its log (and its saves) as found.
Conn connect_to_examine(const fs::path& file) {
    Conn db = connect(file, SQLITE_OPEN_READWRITE);
    if (!db) return nullptr;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db.get(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    return db;
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// A float row keeps its exact bits in int_value: a REAL column alone would turn -0.0 into 0
// and a NaN into NULL. float_value holds the same number for people reading the file.
float column_float(sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 2) == SQLITE_NULL)
        return static_cast<float>(sqlite3_column_double(stmt, 3));  // a row written by hand
    return std::bit_cast<float>(static_cast<int32_t>(sqlite3_column_int(stmt, 2)));
}

struct Rows {
    int error = SQLITE_OK;  // extended result code of the failure, if any
    std::vector<std::vector<std::string>> rows;
};

// Runs a fixed statement and returns every row as text; for checks, not for game data.
Rows query(sqlite3* db, const char* sql) {
    Rows out;
    Stmt stmt = prepare(db, sql);
    if (!stmt) {
        out.error = sqlite3_extended_errcode(db);
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        auto& row = out.rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) row.push_back(column_text(stmt.get(), i));
    }
    if (rc != SQLITE_DONE) out.error = sqlite3_extended_errcode(db);
    return out;
}

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What opening found at the store's path.
enum class Kind { fresh, valid, damaged, unusable };
struct Verdict {
    Kind kind;
    std::string reason;
};

Verdict failure(sqlite3* db, int code) {
    std::string message = sqlite3_errmsg(db);
    int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return {Kind::damaged, message};
    // Busy, out of memory, I/O trouble: nothing says the file is bad, so leave it alone.
    return {Kind::unusable, message};
}

// A file that does not start like an SQLite database is judged without SQLite ever opening it,
// so a journal lying beside it is never played into it.
Verdict check_magic(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {Kind::unusable, "cannot read it"};
    std::array<char, 16> magic{};
    in.read(magic.data(), magic.size());
    if (in.gcount() != static_cast<std::streamsize>(magic.size()) ||
        std::memcmp(magic.data(), "SQLite format 3", 16) != 0)
        return {Kind::damaged, "not an SQLite database"};
    return {Kind::valid, ""};
}

// One number from a pragma, or -1 when it cannot be read.
int64_t pragma_number(sqlite3* db, const char* sql, int& error) {
    Rows rows = query(db, sql);
    if (rows.error != SQLITE_OK) error = rows.error;
    if (rows.error != SQLITE_OK || rows.rows.empty() || rows.rows[0].empty()) return -1;
    return std::strtoll(rows.rows[0][0].c_str(), nullptr, 10);
}

// Marks, pages and table layout, read through SQLite so that saves still in the write-ahead
// log count. Opening lets SQLite roll back a save cut short in an older rollback-journal store.
Verdict check_contents(const fs::path& file) {
    Conn db = connect_to_examine(file);
    if (!db) return {Kind::unusable, "cannot open it"};
    int error = SQLITE_OK;
    int64_t application_id = pragma_number(db.get(), "PRAGMA application_id", error);
    int64_t version = pragma_number(db.get(), "PRAGMA user_version", error);
    int64_t tables = pragma_number(db.get(), "SELECT count(*) FROM sqlite_schema", error);
    if (error != SQLITE_OK) return failure(db.get(), error);
    // A store whose creation was cut short is an empty database: start it afresh.
    if (application_id == 0 && version == 0 && tables == 0) return {Kind::fresh, ""};
    if (application_id != kApplicationId) return {Kind::damaged, "another program's database"};
    if (version != kUserVersion) return {Kind::damaged, "unknown store version"};
    Rows check = query(db.get(), "PRAGMA quick_check");
    if (check.error != SQLITE_OK) return failure(db.get(), check.error);
    if (check.rows.empty() || check.rows[0].empty() || check.rows[0][0] != "ok") {
        std::string problem = check.rows.empty() || check.rows[0].empty() ? "no answer" : check.rows[0][0];
        std::replace(problem.begin(), problem.end(), '\n', ' ');  // the log takes single lines
        return {Kind::damaged, "quick_check: " + problem};
    }
    Rows columns = query(db.get(), "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (columns.error != SQLITE_OK) return failure(db.get(), columns.error);
    if (columns.rows != expected_columns()) return {Kind::damaged, "unexpected table layout"};
    return {Kind::valid, ""};
}

bool is_empty_file(const fs::path& file) {
    std::error_code ec;
    return fs::file_size(file, ec) == 0 && !ec;
}

Verdict examine(const fs::path& file) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return {Kind::fresh, ""};
    if (ec || !fs::is_regular_file(status)) return {Kind::unusable, "not a regular file"};
    // An empty file may still be a store whose first saves sit in its write-ahead log.
    if (is_empty_file(file)) {
        fs::path wal = with_suffix(file, "-wal");
        if (!fs::exists(wal, ec) || is_empty_file(wal)) return {Kind::fresh, ""};
    } else if (Verdict magic = check_magic(file); magic.kind != Kind::valid) {
        return magic;
    }
    return check_contents(file);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// ".damaged-<stamp>", with "-2", "-3"... when needed so no earlier damaged file is overwritten.
std::string aside_suffix(const fs::path& file) {
    const std::string base = ".damaged-" + timestamp();
    for (int n = 1;; ++n) {
        std::string suffix = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        bool taken = fs::exists(with_suffix(file, suffix), ec);
        for (const char* journal : kJournals)
            taken = taken || fs::exists(with_suffix(file, journal + suffix), ec);
        if (!taken) return suffix;
    }
}

// Renames the file and its journals aside; the journals belong to it, not to the fresh store.
bool move_aside(const fs::path& file, fs::path& aside, std::string& error) {
    const std::string suffix = aside_suffix(file);
    aside = with_suffix(file, suffix);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* journal : kJournals) {
        fs::path from = with_suffix(file, journal);
        if (fs::exists(from, ec)) fs::rename(from, with_suffix(from, suffix), ec);
    }
    return true;
}

// Gives a new file its table and marks; leaves an existing store untouched.
bool prepare_schema(sqlite3* db) {
    // Write-ahead log with a sync at every commit: a save costs one fdatasync and survives a
    // crash or power cut the moment save() returns.
    if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=FULL")) return false;
    Rows version = query(db, "PRAGMA user_version");
    if (version.error != SQLITE_OK || version.rows.empty()) return false;
    if (version.rows[0][0] != "0") return true;
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL,"
        " int_value INTEGER, float_value REAL, text_value TEXT);"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kUserVersion) + ";"
        "COMMIT;";
    if (exec(db, create)) return true;
    exec(db, "ROLLBACK");
    return false;
}

bool load(sqlite3* db, std::map<std::string, SqliteStore::Value, std::less<>>& values) {
    Stmt stmt = prepare(db, "SELECT key, type, int_value, float_value, text_value FROM prefs");
    if (!stmt) return false;
    sqlite3_stmt* s = stmt.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = column_text(s, 0);
        switch (sqlite3_column_int(s, 1)) {
            case kInt: values[key] = static_cast<int32_t>(sqlite3_column_int(s, 2)); break;
            case kFloat: values[key] = column_float(s); break;
            case kText: values[key] = column_text(s, 4); break;
            default: break;  // written by a newer build; this one cannot read it
        }
    }
    return rc == SQLITE_DONE;
}

bool write_row(sqlite3_stmt* stmt, const std::string& key, const SqliteStore::Value& value) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the two unused value columns become NULL
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 3, std::bit_cast<int32_t>(*f));
        sqlite3_bind_double(stmt, 4, *f);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

// Same type and same bits: 0.0f and -0.0f differ, and a NaN equals itself.
bool same(const SqliteStore::Value& a, const SqliteStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

SqliteStore::SqliteStore(Db db, fs::path path, bool in_memory, Values values, Log log)
    : db_(std::move(db)), path_(std::move(path)), in_memory_(in_memory), values_(std::move(values)),
      log_(std::move(log)) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Log log) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const std::string name = file.string();
    Verdict verdict = examine(file);
    if (verdict.kind == Kind::unusable) return open_in_memory(file, std::move(log), verdict.reason);
    if (verdict.kind == Kind::damaged) {
        fs::path aside;
        std::string error;
        if (!move_aside(file, aside, error))
            return open_in_memory(file, std::move(log),
                                  "damaged (" + verdict.reason + ") and cannot be moved aside: " + error);
        say(log, "preference store " + name + " is damaged (" + verdict.reason + "); moved it to " +
                     aside.string() + " and started a fresh store");
    }
    std::string error;
    if (auto store = open_file(file, log, error)) return store;
    return open_in_memory(file, std::move(log), error);
}

std::unique_ptr<SqliteStore> SqliteStore::open_file(const fs::path& file, Log& log,
                                                    std::string& error) {
    Conn db = connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Values values;
    if (!db || !prepare_schema(db.get()) || !load(db.get(), values)) {
        error = db ? sqlite3_errmsg(db.get()) : "cannot open it";
        return nullptr;
    }
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(std::move(db), file, false, std::move(values), std::move(log)));
}

std::unique_ptr<SqliteStore> SqliteStore::open_in_memory(const fs::path& file, Log log,
                                                         std::string_view why) {
    say(log, "preference store " + file.string() + ": " + std::string(why) +
                 "; keeping preferences in memory, nothing will be saved this run");
    Conn db = connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (db && !prepare_schema(db.get())) db.reset();  // then save() only reports that it cannot
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(db), file, true, {}, std::move(log)));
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
}

void SqliteStore::set_int(std::string_view key, int32_t value) {
    set(key, Value(std::in_place_type<int32_t>, value));
}
void SqliteStore::set_float(std::string_view key, float value) {
    set(key, Value(std::in_place_type<float>, value));
}
void SqliteStore::set_string(std::string_view key, std::string_view value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

void SqliteStore::delete_all() {
    values_.clear();
    dirty_.clear();
    clear_pending_ = true;
}

void SqliteStore::save() {
    if (dirty_.empty() && !clear_pending_) return;  // nothing changed: no disk access at all
    if (!db_) {
        say(log_, "preference store " + path_.string() + ": no database, changes are kept in memory only");
        return;
    }
    if (!write_changes()) return;  // the changes stay dirty, so the next save retries them
    dirty_.clear();
    clear_pending_ = false;
    ++commits_;
}

// One transaction, so a crash leaves either every change since the last save or none.
bool SqliteStore::write_changes() {
    sqlite3* db = db_.get();
    bool ok = exec(db, "BEGIN IMMEDIATE");
    if (ok && clear_pending_) ok = exec(db, "DELETE FROM prefs");
    Stmt upsert;
    if (ok) {
        upsert = prepare(db, "INSERT OR REPLACE INTO prefs(key, type, int_value, float_value, text_value)"
                             " VALUES(?1, ?2, ?3, ?4, ?5)");
        ok = upsert != nullptr;
    }
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it)
        ok = write_row(upsert.get(), *it, values_.at(*it));
    if (ok) ok = exec(db, "COMMIT");
    if (ok) return true;
    const std::string error = sqlite3_errmsg(db);  // read before ROLLBACK replaces it
    upsert.reset();
    exec(db, "ROLLBACK");
    say(log_, "preference store " + path_.string() + ": save failed (" + error +
                  "); will retry at the next save");
    return false;
}

std::vector<std::pair<std::string, SqliteStore::Value>> SqliteStore::entries() const {
    return {values_.begin(), values_.end()};  // a std::map is already sorted by key
}

}  // namespace marbelo
