/*
 * Turns StoreValues into rows of `prefs` and back. Writing goes through RowWriter, with the caller
 * placing its put() and clear() calls between begin() and commit(); reading steps one SELECT and
 * stops at the first bad row. Both directions share row_checksum() and the type codes, so changing
 * the hashed bytes or the order of StoreValue's alternatives makes rows already in a file read as
 * damage or as another type.
 */
#include "engine/store/store_rows.h"

#include <sqlite3.h>

#include <bit>
#include <limits>

namespace marbelo {

namespace {

// The `type` column holds the index of the value's alternative in StoreValue.
constexpr int64_t kInt = 0;
constexpr int64_t kFloat = 1;
constexpr int64_t kText = 2;

// 64-bit FNV-1a: damage that changes any byte of a row changes its checksum.
struct Fnv {
    uint64_t hash = 0xcbf29ce484222325ull;
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    }
    // Feeds the low byte first whatever the machine's byte order: 258 goes in as 2, 1 and six
    // zeros.
    void number(uint64_t n) {
        for (int i = 0; i < 8; ++i) {
            unsigned char byte = static_cast<unsigned char>(n >> (8 * i));
            bytes(&byte, 1);
        }
    }
    // The length goes in first, so the border between two texts counts: "ab" then "c" feeds other
    // bytes than "a" then "bc".
    void text(std::string_view s) {
        number(s.size());
        bytes(s.data(), s.size());
    }
};

// The length comes from SQLite rather than from a terminator, so a text with a zero byte inside is
// kept whole. It is asked after the text, because fetching the text may convert the column. NULL
// gives an empty string.
std::string text_of(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// An int32 from an INTEGER column; anything else (text, a real, 2^40 + 5) is damage.
bool read_int32(sqlite3_stmt* stmt, int column, int32_t& out) {
    // The type is asked before the value, since SQLite would convert a text such as "12" to 12
    // without complaint.
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return false;
    // Read at full width so the range test sees the real number; a 32-bit read would cut 2^40 + 5
    // down to 5.
    sqlite3_int64 wide = sqlite3_column_int64(stmt, column);
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(wide);
    return true;
}

// The value of one row, or a reason it is not one.
bool read_value(sqlite3_stmt* stmt, StoreValue& value, std::string& why) {
    // The comma operator sets the reason and then returns false.
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return why = "type is not a number", false;
    int32_t bits = 0;
    switch (sqlite3_column_int64(stmt, 1)) {
        case kInt:
            if (!read_int32(stmt, 2, bits)) return why = "not a 32-bit integer", false;
            value = bits;
            return true;
        case kFloat:
            // A float keeps its exact bits in int_value: REAL alone would turn -0.0 into 0
            // and a NaN into NULL. float_value holds the same number for people reading the file.
            if (!read_int32(stmt, 2, bits)) return why = "not the bits of a 32-bit float", false;
            value = std::bit_cast<float>(bits);
            return true;
        case kText:
            if (sqlite3_column_type(stmt, 4) != SQLITE_TEXT) return why = "not a text", false;
            value = text_of(stmt, 4);
            return true;
        default: return why = "unknown type", false;
    }
}

}  // namespace

std::string create_table_sql(std::string_view table) {
    return "CREATE TABLE " + std::string(table) +
           "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, float_value REAL,"
           " text_value TEXT, checksum INTEGER NOT NULL) WITHOUT ROWID";
}

int64_t row_checksum(std::string_view key, const StoreValue& value) {
    Fnv fnv;
    fnv.text(key);
    fnv.number(value.index());
    if (const auto* i = std::get_if<int32_t>(&value)) fnv.number(static_cast<uint32_t>(*i));
    // Hashing the bits keeps 0.0 and -0.0 apart, which compare equal as floats.
    if (const auto* f = std::get_if<float>(&value)) fnv.number(std::bit_cast<uint32_t>(*f));
    if (const auto* s = std::get_if<std::string>(&value)) fnv.text(*s);
    // SQLite integers are signed, so the hash is stored as the int64 with the same bits.
    return std::bit_cast<int64_t>(fnv.hash);
}

// `error` and `damage` must come in empty, since the result is judged by them. After a failure
// `values` still holds the rows read before it.
bool read_rows(sqlite3* db, int64_t layout, StoreValues& values, std::string& error, std::string& damage) {
    // A layout 1 table has no checksum column, and naming it would make the prepare fail.
    const char* sql = layout >= 2 ? "SELECT key, type, int_value, float_value, text_value, checksum FROM prefs"
                                  : "SELECT key, type, int_value, float_value, text_value FROM prefs";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    // `damage` is tested before stepping, so a bad row ends the loop with rc still SQLITE_ROW.
    // That is why the check after the loop looks at `damage` first.
    while (damage.empty() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = text_of(stmt, 0);
        StoreValue value;
        std::string why;
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) why = "key is not a text";
        else if (read_value(stmt, value, why) && layout >= 2 &&
                 (sqlite3_column_type(stmt, 5) != SQLITE_INTEGER ||
                  sqlite3_column_int64(stmt, 5) != row_checksum(key, value)))
            why = "checksum does not match";
        // The good rows so far give the position: after two of them, a bad one is reported as "row
        // 3".
        if (!why.empty()) damage = "row " + std::to_string(values.size() + 1) + ": " + why;
        else values.insert_or_assign(std::move(key), std::move(value));
    }
    if (damage.empty() && rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return damage.empty() && error.empty();
}

// Must run before the connection is closed, as the statements belong to it. Finalizing a statement
// that was never prepared (null) does nothing.
RowWriter::~RowWriter() {
    for (sqlite3_stmt* stmt : {upsert_, begin_, commit_, rollback_}) sqlite3_finalize(stmt);
}

// Steps a statement without parameters, preparing it the first time: a save runs the same few
// statements every time, so none is parsed again.
bool RowWriter::run(sqlite3_stmt*& stmt, const char* sql) {
    if (!stmt && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) return false;
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    // Reset after a failure too, so the same statement can be stepped again, as when a COMMIT met
    // a busy file.
    sqlite3_reset(stmt);
    return done;
}

bool RowWriter::begin() { return run(begin_, "BEGIN IMMEDIATE"); }
bool RowWriter::commit() { return run(commit_, "COMMIT"); }
// The result is dropped: after some errors SQLite has already rolled back by itself, and nothing
// is left to undo.
void RowWriter::rollback() { run(rollback_, "ROLLBACK"); }

bool RowWriter::put(const std::string& key, const StoreValue& value) {
    if (!upsert_ &&
        sqlite3_prepare_v3(db_,
                           "INSERT OR REPLACE INTO prefs(key, type, int_value, float_value, text_value, checksum)"
                           " VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
        return false;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);  // the two unused value columns become NULL
    // SQLITE_STATIC makes SQLite read the caller's bytes without copying them; key and value
    // outlive the step below.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 2, static_cast<sqlite3_int64>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // For 1.0f this column gets 1065353216 and float_value gets 1.0; only the former is read
        // back.
        sqlite3_bind_int(upsert_, 3, std::bit_cast<int32_t>(*f));
        sqlite3_bind_double(upsert_, 4, *f);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    sqlite3_bind_int64(upsert_, 6, row_checksum(key, value));
    bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);  // lets go of the bound key and text
    return ok;
}

// Inside a transaction from begin(), rollback() brings the rows back.
bool RowWriter::clear() { return sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace marbelo
