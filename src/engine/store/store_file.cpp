#include "engine/store/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "engine/files/regular_file.h"

namespace marbelo {

namespace fs = std::filesystem;

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

namespace {

// Marks a file as ours: "MRBL" in the header's application id.
constexpr int64_t kApplicationId = 0x4D52424C;
// Another program may hold the file for a moment; wait briefly, not forever.
constexpr int kBusyTimeoutMs = 250;
constexpr std::array<const char*, 3> kJournals = {"-journal", "-wal", "-shm"};

using Kind = StoreVerdict::Kind;

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of a fixed query, or "" with `error` set.
std::string query_one(sqlite3* db, const char* sql, int& error) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
    } else if (rc != SQLITE_DONE && error == SQLITE_OK) {
        error = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    return out;
}

int64_t query_number(sqlite3* db, const char* sql, int& error) {
    return std::strtoll(query_one(db, sql, error).c_str(), nullptr, 10);
}

StoreVerdict verdict(Kind kind, std::string reason) {
    StoreVerdict v;
    v.kind = kind;
    v.reason = std::move(reason);
    return v;
}

StoreVerdict failure(sqlite3* db, int code) {
    std::string message = sqlite3_errmsg(db);
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return verdict(Kind::damaged, message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return verdict(Kind::busy, message);
        // Out of memory, I/O trouble: nothing says the file is bad, so leave it alone.
        default: return verdict(Kind::unusable, message);
    }
}

// A file that does not start like an SQLite database is judged without SQLite ever opening it,
// so a journal lying beside it is never played into it.
bool has_sqlite_magic(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 16> magic{};
    in.read(magic.data(), magic.size());
    return in.gcount() == static_cast<std::streamsize>(magic.size()) &&
           std::memcmp(magic.data(), "SQLite format 3", 16) == 0;
}

// A connection that only looks: it never writes a statement and, closing, never checkpoints
// the write-ahead log into the file, so a damaged file keeps its log (and its saves) as found.
// Opening lets SQLite roll back a save cut short in a rollback-journal store.
SqliteDb connect_to_examine(const fs::path& file) {
    SqliteDb db = connect_store(file, SQLITE_OPEN_READWRITE);
    if (!db) return nullptr;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    exec(db.get(), "PRAGMA query_only=1");
    return db;
}

const std::vector<std::string>& expected_columns(int64_t layout) {
    // name:declared type:primary-key position, as PRAGMA table_info reports them.
    static const std::vector<std::string> first = {"key:TEXT:1", "type:INTEGER:0", "int_value:INTEGER:0",
                                                   "float_value:REAL:0", "text_value:TEXT:0"};
    static std::vector<std::string> current = [] {
        auto columns = first;
        columns.push_back("checksum:INTEGER:0");
        return columns;
    }();
    return layout >= 2 ? current : first;
}

std::vector<std::string> table_columns(sqlite3* db, int& error) {
    std::vector<std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string column;
        for (int i = 0; i < 3; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            column += std::string(i ? ":" : "") + (text ? text : "");
        }
        columns.push_back(column);
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) error = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    return columns;
}

// The layout a store records in its own table, beside the header's number: one row whose
// checksum covers it. kNoLayoutRecord for a store made before the record was kept,
// kDamagedLayoutRecord for a record that does not check out.
constexpr int64_t kNoLayoutRecord = -1;
constexpr int64_t kDamagedLayoutRecord = -2;
constexpr const char* kLayoutTable = "store_layout";

int64_t layout_checksum(int64_t layout) {
    return row_checksum(kLayoutTable, StoreValue(std::in_place_type<std::string>, std::to_string(layout)));
}

int64_t recorded_layout(sqlite3* db, int& error) {
    if (query_number(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'store_layout'", error) == 0)
        return kNoLayoutRecord;
    sqlite3_stmt* stmt = nullptr;
    int64_t layout = kDamagedLayoutRecord;
    // A table whose statement cannot be run (its columns renamed by damage) is a damaged record.
    if (sqlite3_prepare_v2(db, "SELECT layout, checksum FROM store_layout", -1, &stmt, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        if ((code & 0xff) != SQLITE_ERROR) error = code;  // locked, out of memory...: not the file's fault
        return kDamagedLayoutRecord;
    }
    int rc = SQLITE_OK;
    int rows = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const bool numbers = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER && sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
        const int64_t found = sqlite3_column_int64(stmt, 0);
        layout = ++rows == 1 && numbers && sqlite3_column_int64(stmt, 1) == layout_checksum(found) ? found : kDamagedLayoutRecord;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE && error == SQLITE_OK) error = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    return layout;
}

std::string layout_record_text(int64_t recorded) {
    if (recorded == kNoLayoutRecord) return "none";
    if (recorded == kDamagedLayoutRecord) return "damaged";
    return std::to_string(recorded);
}

bool write_layout_record(sqlite3* db, int64_t layout) {
    return exec(db, "DROP TABLE IF EXISTS store_layout") &&
           exec(db, "CREATE TABLE store_layout(layout INTEGER NOT NULL, checksum INTEGER NOT NULL)") &&
           exec(db, "INSERT INTO store_layout VALUES(" + std::to_string(layout) + ", " +
                        std::to_string(layout_checksum(layout)) + ")");
}

// Marks, pages, table layout and every row, read through SQLite so that saves still in the
// write-ahead log count.
StoreVerdict check_contents(sqlite3* db) {
    int error = SQLITE_OK;
    int64_t application_id = query_number(db, "PRAGMA application_id", error);
    int64_t layout = query_number(db, "PRAGMA user_version", error);
    int64_t tables = query_number(db, "SELECT count(*) FROM sqlite_schema", error);
    if (error != SQLITE_OK) return failure(db, error);
    // A store whose creation was cut short is an empty database: start it afresh.
    if (application_id == 0 && layout == 0 && tables == 0) return verdict(Kind::fresh, "");
    if (application_id != kApplicationId) return verdict(Kind::damaged, "another program's database");
    // The header's number alone cannot tell a newer game's store from one damaged byte in it:
    // a store is newer only when its checksummed record says the same.
    const int64_t recorded = recorded_layout(db, error);
    if (error != SQLITE_OK) return failure(db, error);
    if (layout > kCurrentLayout && recorded == layout) return verdict(Kind::newer, "written by a newer version of the game");
    if (layout > kCurrentLayout || (recorded != kNoLayoutRecord && recorded != layout))
        return verdict(Kind::damaged, "the header's store version " + std::to_string(layout) +
                                          " is not the one the store records (" + layout_record_text(recorded) + ")");
    if (layout < kFirstLayout) return verdict(Kind::damaged, "unknown store version");
    std::string check = query_one(db, "PRAGMA quick_check", error);
    if (error != SQLITE_OK) return failure(db, error);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // the log takes single lines
        return verdict(Kind::damaged, "quick_check: " + check);
    }
    if (table_columns(db, error) != expected_columns(layout))
        return error != SQLITE_OK ? failure(db, error) : verdict(Kind::damaged, "unexpected table layout");
    StoreVerdict result = verdict(Kind::valid, "");
    result.layout = layout;
    std::string sql_error, damage;
    if (read_rows(db, layout, result.values, sql_error, damage)) return result;
    if (!damage.empty()) return verdict(Kind::damaged, damage);
    return failure(db, sqlite3_extended_errcode(db));
}

bool is_empty_file(const fs::path& file) {
    std::error_code ec;
    return fs::file_size(file, ec) == 0 && !ec;
}

// The write-ahead log is copied into the file once it holds this many pages, and the save after
// that writes over it from its start; so the log stays about this long, and is kept between runs.
// A save that fits in blocks already written costs one data sync; a save that makes the log
// grow costs about twice as much, since the sync then commits the file's new size as well.
constexpr int kLogPages = 100;
// The log is made this many frames long once, in written zeros, room for a whole round and a
// save of several pages. Zeros are frames SQLite reads as the log's end.
constexpr int kLogFrames = kLogPages + 28;
constexpr int kLogHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;

sqlite3_file* log_file(sqlite3* db) {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return nullptr;
    return log;
}

// Lengthens a short log with written and synced zeros, so that the saves of this and later runs
// write over blocks the file system already holds instead of growing the file. Only the game's
// own connection, holding the write lock, writes the log meanwhile. A disk without room for it
// gets the log back as it was.
void lengthen_log(sqlite3* db) {
    sqlite3_file* log = log_file(db);
    int error = SQLITE_OK;
    const int64_t page = query_number(db, "PRAGMA page_size", error);
    sqlite3_int64 size = 0;
    if (!log || error != SQLITE_OK || log->pMethods->xFileSize(log, &size) != SQLITE_OK) return;
    const sqlite3_int64 wanted = kLogHeaderBytes + kLogFrames * (page + kFrameHeaderBytes);
    static const std::vector<char> zeros(64 * 1024, 0);
    bool ok = true;
    for (sqlite3_int64 at = size; ok && at < wanted; at += static_cast<sqlite3_int64>(zeros.size())) {
        const auto count = static_cast<int>(std::min<sqlite3_int64>(wanted - at, zeros.size()));
        ok = log->pMethods->xWrite(log, zeros.data(), count, at) == SQLITE_OK;
    }
    if (size < wanted && !(ok && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK))
        log->pMethods->xTruncate(log, size);
}

// Overwrites the log's header with zeros through SQLite's own handle of the file. SQLite reads
// a log with no valid header as empty, and ignores the frames behind it.
void clear_log_header(sqlite3* db) {
    const std::array<char, kLogHeaderBytes> zeros{};
    if (sqlite3_file* log = log_file(db)) log->pMethods->xWrite(log, zeros.data(), kLogHeaderBytes, 0);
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
        for (const char* journal : kJournals) taken = taken || fs::exists(with_suffix(file, suffix + journal), ec);
        if (!taken) return suffix;
    }
}

bool sync_file(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR);
    if (fd < 0) return false;
    bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes a rename or a new file in `dir` durable.
void sync_folder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies every page of `from` into the database at `to` in one transaction of `to`.
bool copy_pages(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// Writes a copy of `from` to `to` through a temporary file renamed into place once synced.
bool copy_store(sqlite3* from, const fs::path& to, std::string& error) {
    const fs::path partial = with_suffix(to, "-partial");
    std::error_code ec;
    fs::remove(partial, ec);
    fs::remove(with_suffix(partial, "-journal"), ec);
    SqliteDb copy = connect_store(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // No journal and no syncs while copying: the copy counts only once it is synced and renamed.
    bool ok = copy && exec(copy.get(), "PRAGMA journal_mode=OFF") && exec(copy.get(), "PRAGMA synchronous=OFF") &&
              copy_pages(from, copy.get()) &&
              exec(copy.get(), "PRAGMA journal_mode=DELETE");  // a single file, whatever the source used
    if (!ok) error = copy ? sqlite3_errmsg(copy.get()) : "cannot create " + partial.string();
    copy.reset();
    if (ok && !sync_file(partial)) {
        error = "cannot sync " + partial.string();
        ok = false;
    }
    if (ok) fs::rename(partial, to, ec);
    if (ok && ec) {
        error = ec.message();
        ok = false;
    }
    if (!ok) {
        fs::remove(partial, ec);
        return false;
    }
    sync_folder(to.parent_path());
    return true;
}

// "file:" + the path with the characters that mean something in a URI escaped.
std::string immutable_uri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteDb connect_store(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

bool use_write_ahead_log(sqlite3* db, std::string& error) {
    if (sqlite3_db_readonly(db, "main") == 1) return error = "the file is read-only", false;
    // Write-ahead log with a sync at every commit: a save survives a crash or a power cut the
    // moment it returns. journal_size_limit keeps its default (no limit): with a limit SQLite
    // cuts the log to nothing when it closes, and the next run would grow it again.
    int code = SQLITE_OK;
    int keep_log = 1;
    if (query_one(db, "PRAGMA journal_mode=WAL", code) != "wal" || !exec(db, "PRAGMA synchronous=FULL") ||
        !exec(db, "PRAGMA wal_autocheckpoint=" + std::to_string(kLogPages)) ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_log) != SQLITE_OK)
        return error = std::string("cannot use a write-ahead log: ") + sqlite3_errmsg(db), false;
    // Taking the write lock opens the log and its index: a folder that takes no new files fails here.
    if (!exec(db, "BEGIN IMMEDIATE")) return error = std::string("cannot write: ") + sqlite3_errmsg(db), false;
    lengthen_log(db);
    exec(db, "ROLLBACK");
    return true;
}

void close_store(SqliteDb db) {
    sqlite3* raw = db.get();
    if (!raw) return;
    // In exclusive locking mode a write lock is an exclusive lock on the file, kept until the
    // connection closes: no other connection can add a save to the log after the checkpoint.
    int in_log = -1, copied = -1;
    const bool alone = exec(raw, "PRAGMA locking_mode=EXCLUSIVE") && exec(raw, "BEGIN IMMEDIATE") && exec(raw, "COMMIT");
    if (alone && sqlite3_wal_checkpoint_v2(raw, "main", SQLITE_CHECKPOINT_PASSIVE, &in_log, &copied) == SQLITE_OK &&
        in_log >= 0 && in_log == copied)
        clear_log_header(raw);  // no sync needed: the old header only names pages the file holds
}

bool log_holds_saves(const fs::path& wal) {
    std::string error;
    int fd = open_regular_file(wal, UINTMAX_MAX, error);
    if (fd < 0) return false;
    std::array<char, kLogHeaderBytes> header{};
    const ssize_t got = ::read(fd, header.data(), header.size());
    ::close(fd);
    // SQLite itself reads a log whose header is all zeros (or shorter than a header) as empty.
    return got > 0 && std::any_of(header.begin(), header.begin() + got, [](char c) { return c != 0; });
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

StoreVerdict examine_store(const fs::path& file) {
    std::error_code ec;
    // SQLite reads a journal it finds beside the file: a named pipe there would hold it for good.
    for (const char* journal : kJournals) {
        fs::file_type type = fs::status(with_suffix(file, journal), ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::regular && type != fs::file_type::none)
            return verdict(Kind::unusable, std::string("its ") + journal + " file is not a regular file");
    }
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        // A log without its file holds saves of a store that is gone: it is set aside, never
        // played into the new store made at this path.
        if (log_holds_saves(with_suffix(file, "-wal")))
            return verdict(Kind::damaged, "the file is missing but its write-ahead log is there");
        return verdict(Kind::fresh, "");
    }
    if (ec || !fs::is_regular_file(status)) return verdict(Kind::unusable, "not a regular file");
    if (::access(file.c_str(), R_OK) != 0) return verdict(Kind::unusable, "cannot read it");
    // An empty file may still be a store whose first saves sit in its write-ahead log.
    if (is_empty_file(file)) {
        if (!log_holds_saves(with_suffix(file, "-wal"))) return verdict(Kind::fresh, "");
    } else if (!has_sqlite_magic(file)) {
        return verdict(Kind::damaged, "not an SQLite database");
    }
    SqliteDb db = connect_to_examine(file);
    if (!db) return verdict(Kind::unusable, "cannot open it");
    StoreVerdict result = check_contents(db.get());
    if (result.kind != Kind::unusable) return result;
    // In a folder that takes no new files the log's index cannot be created; a store whose log
    // was checkpointed away can still be read as an unchanging file.
    if (log_holds_saves(with_suffix(file, "-wal"))) return result;
    db = connect_store(immutable_uri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!db) return result;
    StoreVerdict read_only = check_contents(db.get());
    return read_only.kind == Kind::valid ? read_only : result;
}

bool move_aside(const fs::path& file, fs::path& aside, std::string& error) {
    const std::string suffix = aside_suffix(file);
    aside = with_suffix(file, suffix);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        fs::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    // The journals belong to the damaged file, never to the store that takes its place. They
    // keep their pairing ("<aside>-wal"), so the file set aside opens with every save its log holds.
    for (const char* journal : kJournals) {
        fs::path from = with_suffix(file, journal);
        if (fs::exists(from, ec)) fs::rename(from, with_suffix(aside, journal), ec);
        if (ec) {
            error = from.string() + ": " + ec.message();
            return false;
        }
    }
    sync_folder(file.parent_path());
    return true;
}

fs::path backup_path(const fs::path& file) { return with_suffix(file, ".backup"); }

bool back_up(sqlite3* db, const fs::path& file, std::string& error) {
    return copy_store(db, backup_path(file), error);
}

bool restore_backup(const fs::path& file, std::string& error) {
    SqliteDb backup = connect_store(backup_path(file), SQLITE_OPEN_READONLY);
    if (!backup) {
        error = "cannot open the backup";
        return false;
    }
    return copy_store(backup.get(), file, error);
}

bool prepare_layout(sqlite3* db, int64_t layout, const StoreValues& values) {
    if (layout == kCurrentLayout) return true;
    // An empty database gets the table; an older layout is rebuilt with checksums. One
    // transaction: a crash leaves the old layout whole.
    bool ok = exec(db, "BEGIN IMMEDIATE") && exec(db, "DROP TABLE IF EXISTS prefs") &&
              exec(db, create_table_sql("prefs"));
    if (ok) {
        RowWriter writer(db);
        for (auto it = values.begin(); ok && it != values.end(); ++it) ok = writer.put(it->first, it->second);
    }
    ok = ok && write_layout_record(db, kCurrentLayout) && exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId)) &&
         exec(db, "PRAGMA user_version=" + std::to_string(kCurrentLayout)) && exec(db, "COMMIT");
    if (!ok) exec(db, "ROLLBACK");
    return ok;
}

}  // namespace marbelo
