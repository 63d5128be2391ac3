#pragma once
// The preference store's file on disk: judging what lies at its path, moving a damaged file
// aside with its journals, keeping a backup of the last store that opened clean and restoring
// it, and bringing an older layout up to date.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/store_rows.h"

struct sqlite3;

namespace marbelo {

/// Closes an SQLite connection; lets std::unique_ptr own one.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

/// Opens `file` with `flags`, extended result codes on and a short busy timeout; null on failure.
SqliteDb connect_store(const std::filesystem::path& file, int flags);

/// Makes the game's own connection write-ahead logged with a sync at every commit, and keeps the
/// log's file for the next run; false with a reason when the file cannot take writes.
bool use_write_ahead_log(sqlite3* db, std::string& error);

/// Closes the game's own connection. Once every save in the log has been copied into the file
/// and synced there, the log's header is cleared under an exclusive lock: the log then holds
/// nothing, yet its blocks stay on disk for the next run to write over.
void close_store(SqliteDb db);

/// True when the write-ahead log at `wal` may hold saves: anything but an absent or empty file
/// or a log whose header close_store() cleared.
bool log_holds_saves(const std::filesystem::path& wal);

/// What lies at the store's path.
struct StoreVerdict {
    enum Kind {
        fresh,     ///< nothing there yet (or a creation cut short): start an empty store
        valid,     ///< a store of ours whose every row checks out; `values` holds them
        damaged,   ///< not a store of ours, or one whose pages or rows are damaged
        newer,     ///< written by a newer version of the game: leave it exactly as it is. Only a store
                   ///< whose header and checksummed layout record agree on a newer layout is one;
                   ///< a header number above ours without that record is damage
        busy,      ///< another program holds it locked
        unusable,  ///< cannot be read (a folder, no permission, I/O error)
    };
    Kind kind = fresh;
    std::string reason;
    int64_t layout = kCurrentLayout;
    StoreValues values;
};

/// Judges the file through a connection that never writes it, nor checkpoints its log.
StoreVerdict examine_store(const std::filesystem::path& file);

/// `file` followed by `suffix`: "prefs.db" + "-wal".
std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix);

/// Renames the file to "<file>.damaged-<stamp>" (never over an earlier one) and its journals to
/// the same name followed by "-wal", "-shm", "-journal"; journals go along even when the file
/// itself is gone. False with a reason.
bool move_aside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

/// The last store that opened clean: "<file>.backup".
std::filesystem::path backup_path(const std::filesystem::path& file);

/// Copies the open store `db` to "<file>.backup" with SQLite's backup API; the old backup is
/// replaced only once the new one is complete and synced.
bool back_up(sqlite3* db, const std::filesystem::path& file, std::string& error);

/// Puts a copy of the backup at `file` (absent at the call, or empty), complete or not at all.
bool restore_backup(const std::filesystem::path& file, std::string& error);

/// Gives an empty database the current table, or brings a store of an older layout up to the
/// current one in one transaction, rewriting `values` with checksums; false on an SQLite error.
/// The layout is kept twice: in the header (user_version) and as the one row of the table
/// store_layout(layout, checksum), the checksum being row_checksum("store_layout", the layout
/// in decimal as a text). Every later layout keeps that table, so that a game can tell a store
/// of a newer game from a damaged header.
bool prepare_layout(sqlite3* db, int64_t layout, const StoreValues& values);

}  // namespace marbelo
