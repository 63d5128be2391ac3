// The store meets damaged, foreign, newer, unreadable, locked and full files. Each case says
// what the player sees (the one line on screen) and what is kept: the last good copy, the
// session's progress, or the file exactly as found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "store_files.h"

namespace {

namespace fs = std::filesystem;
using marbelo::SqliteStore;
using Value = SqliteStore::Value;
using Entries = std::vector<std::pair<std::string, Value>>;

constexpr const char* kRestored = "The save file was damaged; the last good copy was restored.";
constexpr const char* kCannotSave = "Progress cannot be saved right now; the game keeps trying.";
constexpr const char* kNewer = "This save is from a newer version of Marbelo; progress will not be saved.";
constexpr const char* kInUse = "The save file is in use by another program; progress will be saved once it is free.";

using store_files::raw_exec;
using store_files::read_bytes;
using store_files::write_bytes;

// Session one saves A; session two opens it clean (so A is backed up) and saves B, which
// spans several pages so that truncations cut into it.
const Entries kProgressA = {{"language", std::string("en")}, {"scene", int32_t{2}}, {"star_score", int32_t{10}}};

void save_two_sessions(const fs::path& file) {
    {
        auto store = SqliteStore::open(file, {});
        store->set_string("language", "en");
        store->set_int("scene", 2);
        store->set_int("star_score", 10);
        store->save();
    }
    auto store = SqliteStore::open(file, {});
    store->set_int("scene", 3);
    store->set_int("star_score", 25);
    store->set_int("3", 2);
    for (int i = 0; i < 300; ++i) store->set_string("filler_" + std::to_string(i), std::string(60, 'f'));
    store->save();
}

int32_t saved_stars_of_b() { return 25; }

bool can_make_immutable(const fs::path& path, bool on) {
    std::string command = std::string("chattr ") + (on ? "+i " : "-i ") + "'" + path.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// What the player sees and what is kept, by case.
enum class Kept {
    last_good_copy,    // moved aside, the backup (A) restored and saved to from now on
    file_as_found,     // not touched; the run keeps what it could read in memory
    nothing_readable,  // the path cannot hold a store; the run plays from memory
    saved_in_place,    // no file can be made or renamed there, but the store's own files take the saves
};

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
    Kept kept;
    const char* player_sees;
    void (*undo)(const fs::path& file) = nullptr;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

void make_folder_read_only(const fs::path& file) {
    if (geteuid() != 0) fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    else if (!can_make_immutable(file.parent_path(), true)) GTEST_SKIP() << "no way to make a folder read-only for root here";
}

void undo_read_only_folder(const fs::path& file) {
    if (geteuid() == 0) can_make_immutable(file.parent_path(), false);
    else fs::permissions(file.parent_path(), fs::perms::owner_all);
}

// What a game of layout `recorded` writes in the store's record, under a header that says `header`.
void record_layout(const fs::path& file, int header, int recorded) {
    const int64_t checksum = marbelo::row_checksum("store_layout", Value(std::to_string(recorded)));
    raw_exec(file, "PRAGMA user_version = " + std::to_string(header) + "; UPDATE store_layout SET layout = " +
                       std::to_string(recorded) + ", checksum = " + std::to_string(checksum));
}

void truncate_to(const fs::path& file, uintmax_t size) {
    ASSERT_GT(fs::file_size(file), size);
    fs::resize_file(file, size);
}

const DamageCase kCases[] = {
    {"garbage", [](const fs::path& f) { write_bytes(f, std::string(20000, 'G')); }, Kept::last_good_copy, kRestored},
    {"zero_bytes", [](const fs::path& f) { write_bytes(f, std::string(fs::file_size(f), '\0')); },
     Kept::last_good_copy, kRestored},
    {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, Kept::last_good_copy, kRestored},
    {"truncated_to_the_header", [](const fs::path& f) { truncate_to(f, 100); }, Kept::last_good_copy, kRestored},
    {"truncated_to_one_page", [](const fs::path& f) { truncate_to(f, 4096); }, Kept::last_good_copy, kRestored},
    {"truncated_by_half", [](const fs::path& f) { truncate_to(f, fs::file_size(f) / 8192 * 4096); },
     Kept::last_good_copy, kRestored},
    {"truncated_mid_page", [](const fs::path& f) { truncate_to(f, fs::file_size(f) - 1000); }, Kept::last_good_copy,
     kRestored},
    {"foreign_database",
     [](const fs::path& f) {
         fs::remove(f);
         raw_exec(f, "CREATE TABLE notes(x); INSERT INTO notes VALUES('not ours')");
     },
     Kept::last_good_copy, kRestored},
    {"extra_column", [](const fs::path& f) { raw_exec(f, "ALTER TABLE prefs ADD COLUMN extra TEXT"); },
     Kept::last_good_copy, kRestored},
    {"int_beyond_32_bits",  // 2^40 + 5 must not read as 5
     [](const fs::path& f) { raw_exec(f, "UPDATE prefs SET int_value = 1099511627781 WHERE key = 'star_score'"); },
     Kept::last_good_copy, kRestored},
    {"value_changed_by_hand", [](const fs::path& f) { raw_exec(f, "UPDATE prefs SET int_value = 9999 WHERE key = 'scene'"); },
     Kept::last_good_copy, kRestored},
    {"unknown_type", [](const fs::path& f) { raw_exec(f, "UPDATE prefs SET type = 9 WHERE key = '3'"); },
     Kept::last_good_copy, kRestored},
    {"text_in_a_number_column",
     [](const fs::path& f) { raw_exec(f, "UPDATE prefs SET int_value = 'many' WHERE key = 'star_score'"); },
     Kept::last_good_copy, kRestored},
    // A newer game's store says so twice: in the header and in its checksummed layout record.
    {"newer_version", [](const fs::path& f) { record_layout(f, 3, 3); }, Kept::file_as_found, kNewer},
    // One damaged byte of the header's version (6,094,850 instead of 2) is damage, not a newer game.
    {"version_byte_damaged",
     [](const fs::path& f) {
         std::string bytes = read_bytes(f);
         ASSERT_EQ(bytes.substr(60, 4), std::string("\0\0\0\x02", 4));
         bytes[61] = '\x5d';
         write_bytes(f, bytes);
     },
     Kept::last_good_copy, kRestored},
    {"version_raised_without_the_record", [](const fs::path& f) { raw_exec(f, "PRAGMA user_version = 3"); },
     Kept::last_good_copy, kRestored},
    {"record_names_another_newer_version", [](const fs::path& f) { record_layout(f, 3, 4); }, Kept::last_good_copy,
     kRestored},
    {"record_changed_by_hand",
     [](const fs::path& f) { raw_exec(f, "PRAGMA user_version = 3; UPDATE store_layout SET layout = 3"); },
     Kept::last_good_copy, kRestored},
    {"record_of_an_older_version", [](const fs::path& f) { record_layout(f, 2, 1); }, Kept::last_good_copy, kRestored},
    {"path_is_a_folder",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f / "inside");
     },
     Kept::nothing_readable, kCannotSave},
    {"parent_is_a_file",
     [](const fs::path& f) {
         fs::remove_all(f.parent_path());
         write_bytes(f.parent_path(), "a file where the store's folder should be");
     },
     Kept::nothing_readable, kCannotSave},
    {"read_only_file",
     [](const fs::path& f) {
         if (geteuid() != 0) fs::permissions(f, fs::perms::owner_read);
         else if (!can_make_immutable(f, true)) GTEST_SKIP() << "no way to make a file read-only for root here";
     },
     Kept::file_as_found, kCannotSave,
     [](const fs::path& f) {
         if (geteuid() == 0) can_make_immutable(f, false);
         else fs::permissions(f, fs::perms::owner_all);
     }},
    // SQLite took a named pipe in its log's place for the log: the saves went into the pipe (lost),
    // and a save waited for good once the pipe was full. The store is now left alone.
    {"log_is_a_named_pipe",
     [](const fs::path& f) {
         fs::remove(f.string() + "-wal");
         ASSERT_EQ(::mkfifo((f.string() + "-wal").c_str(), 0600), 0);
     },
     Kept::nothing_readable, kCannotSave},
    // The store's log and its index stay beside it between runs, so a folder that turned
    // read-only still takes saves (only the backup cannot be written)...
    {"read_only_folder", [](const fs::path& f) { make_folder_read_only(f); }, Kept::saved_in_place, "",
     undo_read_only_folder},
    // ... but without them it cannot: they cannot be made there.
    {"read_only_folder_without_the_log",
     [](const fs::path& f) {
         for (const char* journal : {"-wal", "-shm"}) fs::remove(f.string() + journal);
         make_folder_read_only(f);
     },
     Kept::file_as_found, kCannotSave, undo_read_only_folder},
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("marbelo-damage-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "store");
        file_ = dir_ / "store" / "prefs.db";
    }
    void TearDown() override {
        if (GetParam().undo) GetParam().undo(file_);
        fs::remove_all(dir_);
    }
    int damaged_files() const {
        int n = 0;
        if (!fs::is_directory(file_.parent_path())) return n;
        for (const auto& entry : fs::directory_iterator(file_.parent_path()))
            n += entry.path().filename().string().starts_with("prefs.db.damaged-") && !entry.path().string().ends_with("-wal") &&
                 !entry.path().string().ends_with("-shm") && !entry.path().string().ends_with("-journal");
        return n;
    }
    fs::path dir_, file_;
};

TEST_P(DamagedStore, ThePlayerIsToldInOneLineAndNoGoodProgressIsLost) {
    const DamageCase& c = GetParam();
    save_two_sessions(file_);
    c.damage(file_);
    if (IsSkipped()) return;
    const std::string found = fs::is_regular_file(file_) ? read_bytes(file_) : "";

    std::vector<std::string> log;
    auto store = SqliteStore::open(file_, [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(store->notice(), c.player_sees);
    // A store that takes saves in place says so when its launch backup fails, at the first save.
    if (c.kept == Kept::saved_in_place) {
        store->set_int("star_score", 99);
        store->save();
    }
    ASSERT_FALSE(log.empty()) << "the log says what happened";
    EXPECT_NE(log[0].find(file_.string()), std::string::npos) << log[0];

    switch (c.kept) {
        case Kept::last_good_copy: {
            EXPECT_FALSE(store->in_memory());
            EXPECT_EQ(store->entries(), kProgressA);
            EXPECT_EQ(damaged_files(), 1) << "the damaged file is kept aside";
            store->set_int("star_score", 11);
            store->save();
            store.reset();
            auto reopened = SqliteStore::open(file_, {});
            EXPECT_EQ(reopened->get_int("star_score"), 11) << "the restored store takes saves";
            EXPECT_EQ(reopened->notice(), "");
            break;
        }
        case Kept::file_as_found:
            EXPECT_TRUE(store->in_memory());
            EXPECT_EQ(damaged_files(), 0);
            if (c.player_sees != kNewer) {
                EXPECT_EQ(store->get_int("star_score"), saved_stars_of_b()) << "the run plays with what it read";
            }
            store->set_int("star_score", 99);
            store->save();
            EXPECT_EQ(read_bytes(file_), found) << "the file is left exactly as found";
            break;
        case Kept::saved_in_place: {
            EXPECT_FALSE(store->in_memory());
            EXPECT_EQ(store->get_int("3"), 2) << "the run plays with what it read";
            EXPECT_EQ(damaged_files(), 0);
            EXPECT_EQ(store->committed_transactions(), 1);
            store.reset();
            EXPECT_EQ(SqliteStore::open(file_, {})->get_int("star_score"), 99) << "the save was written";
            break;
        }
        case Kept::nothing_readable:
            EXPECT_TRUE(store->in_memory());
            EXPECT_EQ(damaged_files(), 0);
            store->set_int("star_score", 99);
            store->save();
            EXPECT_EQ(store->get_int("star_score"), 99) << "the run goes on from memory";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Bytes damaged at random anywhere in the file (a bad sector, a stray write): every trial
// either reads exactly what was saved, or is found damaged and gives the last good copy, even
// when the damage lands on the header's version number. Never a value that was not saved, and
// never a newer game's store that hides the player's progress.
TEST(RandomDamage, NoValueChangesUnnoticed) {
    const fs::path dir = fs::temp_directory_path() / ("marbelo-random-damage-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    save_two_sessions(file);
    const std::string good = read_bytes(file), backup = read_bytes(file.string() + ".backup");
    const Entries saved = SqliteStore::open(file, {})->entries();
    std::mt19937 random(1223);
    int unchanged = 0, restored = 0, newer = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string bytes = good;
        const int damaged_bytes = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < damaged_bytes; ++i)
            bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] =
                static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        write_bytes(file, bytes);
        write_bytes(file.string() + ".backup", backup);
        auto store = SqliteStore::open(file, {});
        const Entries found = store->entries();
        if (store->notice() == kRestored) {
            ++restored;
            EXPECT_EQ(found, kProgressA);
        } else if (store->notice() == kNewer) {
            ++newer;
        } else {
            ++unchanged;
            EXPECT_EQ(store->notice(), "");
            EXPECT_EQ(found, saved) << "a damaged value was read as saved";
        }
    }
    std::cout << "random damage: " << unchanged << " read as saved, " << restored << " restored, " << newer
              << " left as newer\n";
    EXPECT_GT(restored, 0);
    EXPECT_EQ(newer, 0);
    fs::remove_all(dir);
}

// Stores of today's layout made before the layout record was kept have only the header's number:
// they open as they always did.
TEST(LayoutRecord, AStoreMadeBeforeTheRecordOpensAsBefore) {
    const fs::path dir = fs::temp_directory_path() / ("marbelo-layout-record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    save_two_sessions(file);
    raw_exec(file, "DROP TABLE store_layout");
    auto store = SqliteStore::open(file, {});
    EXPECT_EQ(store->notice(), "");
    EXPECT_FALSE(store->in_memory());
    EXPECT_EQ(store->get_int("star_score"), saved_stars_of_b());
    store.reset();
    fs::remove_all(dir);
}

class StoreTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("marbelo-trouble-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    SqliteStore::Options fake_time() {
        SqliteStore::Options options;
        options.busy_wait = std::chrono::milliseconds(300);
        options.clock = [this] { return now_; };
        return options;
    }
    fs::path dir_, file_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
    std::vector<std::string> log_;
    SqliteStore::Log log() {
        return [this](std::string_view line) { log_.emplace_back(line); };
    }
};

// A store locked by another program for longer than the launch waits: the run plays from
// memory, keeps trying, and once the file opens what it earned joins what the file holds.
TEST_F(StoreTrouble, ALockedStoreIsJoinedWhenItOpensAndNothingEarnedIsDropped) {
    save_two_sessions(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    auto store = SqliteStore::open(file_, log(), fake_time());
    EXPECT_TRUE(store->in_memory());
    EXPECT_EQ(store->notice(), kInUse);
    // The run earns 5 stars from what it could see (nothing), finishes level 4, picks a skin.
    store->set_int("star_score", 5);
    store->set_int("scene", 4);
    store->set_string("main_sc", "Select_2");
    store->save();
    now_ += std::chrono::seconds(5);
    store->save();
    EXPECT_TRUE(store->in_memory()) << "still locked";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->save();
    EXPECT_TRUE(store->in_memory()) << "the next try is not due yet";
    now_ += std::chrono::seconds(5);
    store->save();
    ASSERT_FALSE(store->in_memory());
    EXPECT_EQ(store->notice(), "Progress is being saved again.");
    EXPECT_EQ(store->get_int("star_score"), 30) << "the 25 on file plus the 5 earned";
    EXPECT_EQ(store->get_int("scene"), 4);
    EXPECT_EQ(store->get_int("3"), 2) << "keys the run never touched read what the file holds";
    store.reset();
    auto reopened = SqliteStore::open(file_, {});
    EXPECT_EQ(reopened->get_int("star_score"), 30);
    EXPECT_EQ(reopened->get_int("scene"), 4);
    EXPECT_EQ(reopened->get_string("main_sc"), "Select_2");
    EXPECT_EQ(reopened->get_string("filler_7"), std::string(60, 'f'));
}

// The game saves when something happens (a win, a purchase), not on a timer: a save that failed
// is retried from the frame loop once due, and the run's end gives it one last try, so a run
// that earned something just before quitting keeps it.
TEST_F(StoreTrouble, AFailedSaveCatchesUpWithoutAnotherSaveAndHasALastTryAtTheEnd) {
    save_two_sessions(file_);
    auto lock = [&] {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        return other;
    };
    auto unlock = [](sqlite3* other) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    };
    auto store = SqliteStore::open(file_, log(), fake_time());
    store->set_int("star_score", 40);
    store->retry_failed_save();
    EXPECT_EQ(store->committed_transactions(), 0) << "a write the game has not saved yet is not saved by a retry";

    sqlite3* other = lock();
    store->save();
    EXPECT_EQ(store->failed_saves(), 1);
    unlock(other);
    store->retry_failed_save();
    EXPECT_EQ(store->committed_transactions(), 0) << "not due yet";
    now_ += std::chrono::seconds(3);
    store->retry_failed_save();
    EXPECT_EQ(store->committed_transactions(), 1);

    store->set_int("star_score", 45);
    other = lock();
    store->save();
    unlock(other);
    store->retry_failed_save(SqliteStore::Retry::now);
    EXPECT_EQ(store->committed_transactions(), 2) << "the last try does not wait";
    store.reset();
    EXPECT_EQ(SqliteStore::open(file_, {})->get_int("star_score"), 45);
}

// Another program holding the store as the game ends: the last save waits a few seconds for
// it, and changes that still cannot be saved are said to be lost, not dropped without a word.
TEST_F(StoreTrouble, TheLastSaveWaitsForABusyStoreAndSaysWhenItGivesUp) {
    struct Case {
        const char* name;
        bool locked_at_launch;  // the whole run played from memory
        int held_ms;            // how long the other program keeps its lock once the game ends (-1: for good)
        bool saved;
    };
    const Case cases[] = {
        {"let_go_while_the_game_waits", false, 400, true},
        {"locked_since_the_launch_then_let_go", true, 400, true},
        {"held_for_good", false, -1, false},
        {"locked_since_the_launch_for_good", true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        save_two_sessions(file_);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
        // Before the launch the whole file is held; after it, the write lock.
        auto lock = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
        if (c.locked_at_launch) lock("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;");
        auto store = SqliteStore::open(file_, log(), fake_time());
        EXPECT_EQ(store->in_memory(), c.locked_at_launch);
        store->set_int("star_score", 77);  // the run's last change, not yet saved
        if (!c.locked_at_launch) lock("BEGIN EXCLUSIVE");
        auto let_go = [&] {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        };
        std::thread letting_go([&] {
            if (c.held_ms < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.held_ms));
            let_go();
        });
        const auto start = std::chrono::steady_clock::now();
        const bool saved = store->save_before_exit(std::chrono::milliseconds(c.held_ms < 0 ? 600 : 4000));
        const auto waited = std::chrono::steady_clock::now() - start;
        letting_go.join();
        EXPECT_EQ(saved, c.saved);
        if (c.held_ms >= 0) {
            EXPECT_GE(waited, std::chrono::milliseconds(c.held_ms - 100)) << "it waited for the lock";
        }
        EXPECT_LT(waited, std::chrono::milliseconds(c.held_ms < 0 ? 2000 : 3000)) << "and not without end";
        if (!c.saved) {
            ASSERT_FALSE(log_.empty());
            EXPECT_NE(log_.back().find("the last changes of this game could not be saved (database is locked) and are lost"),
                      std::string::npos)
                << log_.back();
            EXPECT_NE(store->exit_failure().find("database is locked"), std::string::npos);
        }
        store.reset();
        if (c.held_ms < 0) let_go();
        // A run that played from memory earned its 77 on top of the file's 25 (the join's rule).
        const int32_t on_file = !c.saved ? saved_stars_of_b() : c.locked_at_launch ? saved_stars_of_b() + 77 : 77;
        EXPECT_EQ(SqliteStore::open(file_, {})->get_int("star_score"), on_file);
    }
}

// A damaged store on a disk too full to put the last good copy back: the run plays from
// memory, and once there is room the copy is put back first and what the run earned joins it,
// so the progress in the copy is not left behind for a fresh store. The disk is "full" for a
// child whose files may not grow (a file-size limit of 0), which works for root too.
TEST_F(StoreTrouble, ALastGoodCopyThatCouldNotBePutBackIsPutBackOnceThereIsRoom) {
    save_two_sessions(file_);
    write_bytes(file_, std::string(20000, 'G'));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY}, unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        auto store = SqliteStore::open(file_, log(), fake_time());
        EXPECT_TRUE(store->in_memory());
        EXPECT_EQ(store->notice(), kCannotSave);
        store->set_int("star_score", 5);  // earned in this run
        store->set_int("scene", 3);
        store->save();
        EXPECT_TRUE(store->in_memory()) << "still no room";
        setrlimit(RLIMIT_FSIZE, &unlimited);
        now_ += std::chrono::seconds(3);
        store->save();
        EXPECT_FALSE(store->in_memory());
        EXPECT_EQ(store->notice(), kRestored);
        EXPECT_EQ(store->get_int("star_score"), 15) << "the copy's 10 and the 5 earned";
        EXPECT_EQ(store->get_string("language"), "en") << "the rest of the last good copy";
        store.reset();
        auto reopened = SqliteStore::open(file_, {});
        EXPECT_EQ(reopened->get_int("star_score"), 15);
        EXPECT_EQ(reopened->get_int("scene"), 3);
        EXPECT_EQ(reopened->get_string("language"), "en");
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scenario failed in the child";
}

// A full disk: saves fail without a line per attempt, the changes wait in memory, and they
// are written once there is room again. A small tmpfs where the test may mount one, else a
// file-size limit in a child process, which makes the same writes fail.
TEST_F(StoreTrouble, AFullDiskKeepsTheChangesUntilThereIsRoom) {
    const fs::path mount_point = dir_ / "small";
    fs::create_directories(mount_point);
    const bool mounted = ::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=512k") == 0;
    const fs::path file = mount_point / "prefs.db";
    auto scenario = [&](auto fill_up, auto make_room) {
        auto store = SqliteStore::open(file, log(), fake_time());
        store->set_int("star_score", 7);
        store->save();
        EXPECT_EQ(store->committed_transactions(), 1);
        fill_up();
        store->set_int("star_score", 8);
        store->set_string("big", std::string(200000, 'b'));
        for (int frame = 0; frame < 600; ++frame) store->save();
        EXPECT_EQ(store->committed_transactions(), 1);
        EXPECT_EQ(store->failed_saves(), 1) << "one attempt, then the bounded retry waits";
        EXPECT_EQ(store->notice(), kCannotSave);
        make_room();
        now_ += std::chrono::seconds(3);
        store->save();
        EXPECT_EQ(store->committed_transactions(), 2);
        store.reset();
        auto reopened = SqliteStore::open(file, {});
        EXPECT_EQ(reopened->get_int("star_score"), 8);
        EXPECT_EQ(reopened->get_string("big").size(), 200000u);
    };
    if (mounted) {
        const fs::path filler = mount_point / "filler";
        scenario([&] { write_bytes(filler, std::string(600 * 1024, 'x')); }, [&] { fs::remove(filler); });
        ::umount(mount_point.c_str());
        EXPECT_LE(log_.size(), 3u) << "the open, the failure, the recovery";
        return;
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        rlimit small{64 * 1024, RLIM_INFINITY};
        scenario([&] { setrlimit(RLIMIT_FSIZE, &small); }, [&] { setrlimit(RLIMIT_FSIZE, &unlimited); });
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the full-disk scenario failed in the child";
}

}  // namespace
