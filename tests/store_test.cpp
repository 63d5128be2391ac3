// The SQLite preference store: values survive restarts exactly, saves cost nothing when nothing
// changed, and a damaged file never stops the game or gets overwritten.
#include "engine/store/sqlite_store.h"
#include "store_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using marbelo::SqliteStore;
using Value = SqliteStore::Value;
using Entries = std::vector<std::pair<std::string, Value>>;

using store_files::raw_exec;
using store_files::read_bytes;
using store_files::write_bytes;

void put(SqliteStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) store.set_int(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.set_float(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.set_string(key, *s);
}

// Floats compare by bits, so -0.0f is not 0.0f and a NaN matches itself.
bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

std::string describe(const Entries& entries) {
    std::ostringstream out;
    for (const auto& [key, value] : entries) {
        out << key << '=';
        if (const auto* s = std::get_if<std::string>(&value))
            out << '"' << s->substr(0, 40) << (s->size() > 40 ? "...\"" : "\"");
        else
            std::visit([&](const auto& v) { out << v; }, value);
        out << "(type " << value.index() << ") ";
    }
    return out.str();
}

void expect_entries(const SqliteStore& store, const Entries& expected) {
    Entries actual = store.entries();
    auto same_entry = [](const auto& a, const auto& b) {
        return a.first == b.first && same(a.second, b.second);
    };
    bool equal = std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(), same_entry);
    EXPECT_TRUE(equal) << "got      " << describe(actual) << "\nexpected " << describe(expected);
}

// "prefs.db.damaged-YYYYMMDD-HHMMSS", optionally followed by "-<counter>".
bool is_damaged_name(std::string_view name) {
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    constexpr std::string_view prefix = "prefs.db.damaged-";
    if (!name.starts_with(prefix)) return false;
    std::string_view stamp = name.substr(prefix.size());
    if (stamp.size() < 15 || !digits(stamp.substr(0, 8)) || stamp[8] != '-' || !digits(stamp.substr(9, 6)))
        return false;
    return stamp.size() == 15 || (stamp[15] == '-' && digits(stamp.substr(16)));
}

// A healthy store spanning several pages, to be damaged by the caller.
void write_store_with_many_keys(const fs::path& file) {
    auto store = SqliteStore::open(file, {});
    for (int i = 0; i < 400; ++i)
        store->set_string("key_" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
    store->save();
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("marbelo-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<SqliteStore> open(const fs::path& file) {
        log_.clear();
        auto store = SqliteStore::open(file, [this](std::string_view line) { log_.emplace_back(line); });
        EXPECT_NE(store, nullptr);
        return store;
    }
    std::unique_ptr<SqliteStore> open() { return open(file_); }

    // Files beside the store that hold a damaged store moved aside (not its journals).
    std::vector<fs::path> damaged_files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (is_damaged_name(entry.path().filename().string())) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> log_;
};

// --- Values and reads ---------------------------------------------------------------------------

TEST_F(StoreTest, EveryTypeSurvivesReopenExactly) {
    const Entries values = {
        {"", int32_t{5}},
        {"f_denormal", std::numeric_limits<float>::denorm_min()},
        {"f_inf", std::numeric_limits<float>::infinity()},
        {"f_lowest", std::numeric_limits<float>::lowest()},
        {"f_max", std::numeric_limits<float>::max()},
        {"f_nan", std::numeric_limits<float>::quiet_NaN()},
        {"f_nan_payload", std::bit_cast<float>(0x7fc12345u)},
        {"f_neg_inf", -std::numeric_limits<float>::infinity()},
        {"f_neg_zero", -0.0f},
        {"f_tenth", 0.1f},
        {"i_max", std::numeric_limits<int32_t>::max()},
        {"i_min", std::numeric_limits<int32_t>::min()},
        {"i_minus_one", int32_t{-1}},
        {"it's'; DROP TABLE prefs;--", int32_t{1}},
        {"s_empty", std::string()},
        {"s_long", std::string(10000, 'z')},
        {"s_quotes", std::string("it's \"quoted\"; DROP TABLE prefs;--")},
        {"s_utf8", std::string("Türkçe ğüşıöç 🎲")},
    };
    {
        auto store = open();
        for (const auto& [key, value] : values) put(*store, key, value);
        store->save();
    }
    auto store = open();
    expect_entries(*store, values);
    EXPECT_TRUE(log_.empty());
}

TEST_F(StoreTest, AbsentKeysAndOtherTypesReadAsDefaults) {
    struct Case {
        const char* key;
        int32_t as_int;
        float as_float;
        std::string as_string;
    };
    const Case cases[] = {
        {"int", 42, 0.0f, ""},
        {"float", 0, 1.5f, ""},
        {"text", 0, 0.0f, "7"},  // a numeric string is still a string
        {"absent", 0, 0.0f, ""},
    };
    {
        auto store = open();
        store->set_int("int", 42);
        store->set_float("float", 1.5f);
        store->set_string("text", "7");
        store->save();
    }
    auto reopened = open();
    auto written = open(dir_ / "unsaved.db");
    written->set_int("int", 42);
    written->set_float("float", 1.5f);
    written->set_string("text", "7");
    for (const SqliteStore* store : {reopened.get(), written.get()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store->get_int(c.key), c.as_int);
            EXPECT_EQ(store->get_float(c.key), c.as_float);
            EXPECT_EQ(store->get_string(c.key), c.as_string);
        }
    }
}

TEST_F(StoreTest, WritingAnotherTypeReplacesTheKey) {
    {
        auto store = open();
        store->set_int("k", 3);
        store->save();
        store->set_string("k", "three");
        store->save();
    }
    auto store = open();
    expect_entries(*store, {{"k", std::string("three")}});
    EXPECT_EQ(store->get_int("k"), 0);
}

// --- Saving -------------------------------------------------------------------------------------

TEST_F(StoreTest, OnlySavedWritesSurviveReopen) {
    {
        auto store = open();
        store->set_int("saved", 1);
        store->save();
        store->set_int("saved", 2);
        store->set_int("unsaved", 3);
    }
    auto store = open();
    expect_entries(*store, {{"saved", int32_t{1}}});
}

// The last good copy is the store as a launch opened it: taken once the game asks (after its
// first frame) or by the run's first save, whichever comes first, and only once a launch.
TEST_F(StoreTest, TheBackupHoldsTheStoreAsTheLaunchOpenedIt) {
    const fs::path backup = file_.string() + ".backup";
    auto read_backup = [&] {
        auto copy = open(backup);
        return copy->entries();
    };
    for (bool asked_first : {true, false}) {
        SCOPED_TRACE(asked_first ? "asked after the first frame" : "first save before");
        fs::remove(backup);
        {
            auto store = open();
            store->set_int("launch", 1);
            store->save();
        }
        auto store = open();
        if (asked_first) store->back_up_launch_state();
        store->set_int("launch", 2);
        store->save();
        store->back_up_launch_state();
        store->set_int("launch", 3);
        store->save();
        store.reset();
        ASSERT_TRUE(fs::exists(backup));
        EXPECT_EQ(read_backup(), (Entries{{"launch", int32_t{1}}}));
    }
}

TEST_F(StoreTest, SaveWithoutChangesCommitsNothing) {
    auto store = open();
    store->save();
    EXPECT_EQ(store->committed_transactions(), 0);
    store->set_int("a", 1);
    store->set_string("b", "x");
    store->save();
    store->save();
    EXPECT_EQ(store->committed_transactions(), 1);  // both writes in one transaction, then nothing
}

TEST_F(StoreTest, RewritingTheHeldValueIsNotAChange) {
    struct Case {
        const char* name;
        Value first;
        Value second;
        bool changes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"same int", int32_t{5}, int32_t{5}, false},
        {"same float", 1.5f, 1.5f, false},
        {"same string", std::string("a"), std::string("a"), false},
        {"same nan", nan, nan, false},
        {"other int", int32_t{5}, int32_t{6}, true},
        {"zero to negative zero", 0.0f, -0.0f, true},
        {"int to equal float", int32_t{1}, 1.0f, true},
        {"empty string to zero int", std::string(), int32_t{0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / (std::string(c.name) + ".db");
        {
            auto store = open(file);
            put(*store, "k", c.first);
            store->save();
            put(*store, "k", c.second);
            store->save();
            EXPECT_EQ(store->committed_transactions(), c.changes ? 2 : 1);
        }
        expect_entries(*open(file), {{"k", c.second}});
    }
}

// A save's sync is cheapest when it writes over blocks the file already has: a log that grows
// makes the sync commit the file's new size as well. The log is made long enough once, the
// saves go round in it, and it is kept for the next run.
TEST_F(StoreTest, SavesGoRoundInALogOfFixedLengthKeptBetweenRuns) {
    const fs::path log = file_.string() + "-wal";
    uintmax_t length = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        auto store = open();
        if (run == 0) length = fs::file_size(log);
        EXPECT_GT(length, 100u * 4096) << "room for a round of saves from the start";
        EXPECT_EQ(store->get_int("star_score"), run * 250);
        for (int save = 1; save <= 250; ++save) {
            store->set_int("star_score", run * 250 + save);
            store->save();
            ASSERT_EQ(fs::file_size(log), length) << "save " << save << " made the log grow";
        }
        store.reset();
        ASSERT_TRUE(fs::exists(log)) << "the log is kept for the next run";
        EXPECT_EQ(fs::file_size(log), length);
    }
    EXPECT_EQ(open()->get_int("star_score"), 500);
}

// The log kept after a clean close holds nothing: every save in it is in the file, and its
// header is cleared. A copy of the file put back by hand reads as that copy, not as the copy
// with the last run's pages laid over it.
TEST_F(StoreTest, AnOlderCopyPutBackReadsAsItselfBesideTheKeptLog) {
    {
        auto store = open();
        store->set_int("star_score", 10);
        store->set_string("language", "en");
        store->save();
    }
    const std::string older = read_bytes(file_);
    {
        auto store = open();
        store->set_int("star_score", 25);
        for (int i = 0; i < 50; ++i) store->set_string("filler_" + std::to_string(i), std::string(60, 'f'));
        store->save();
    }
    ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
    write_bytes(file_, older);

    auto store = open();
    EXPECT_EQ(store->notice(), "");
    expect_entries(*store, {{"language", std::string("en")}, {"star_score", int32_t{10}}});
    EXPECT_TRUE(damaged_files().empty());
}

TEST_F(StoreTest, DeleteAllEmptiesTheFileAtTheNextSave) {
    {
        auto store = open();
        store->set_int("a", 1);
        store->set_string("b", "x");
        store->save();
        store->delete_all();
        expect_entries(*store, {});
    }
    expect_entries(*open(), {{"a", int32_t{1}}, {"b", std::string("x")}});  // not saved: still there
    {
        auto store = open();
        store->delete_all();
        store->set_int("c", 3);  // written after the delete, so it is kept
        store->save();
        EXPECT_EQ(store->committed_transactions(), 1);
    }
    expect_entries(*open(), {{"c", int32_t{3}}});
}

TEST_F(StoreTest, FailedSaveKeepsChangesAndRetriesAtABoundedRateLoggingOncePerChange) {
    auto now = std::chrono::steady_clock::now();
    SqliteStore::Options options;
    options.retry_interval = std::chrono::seconds(2);
    options.clock = [&] { return now; };
    auto store = SqliteStore::open(file_, [this](std::string_view line) { log_.emplace_back(line); }, options);
    store->set_int("k", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // A win panel saves on every frame: 9 s at 60 fps while the other writer holds the lock.
    for (int frame = 0; frame < 540; ++frame) {
        store->save();
        now += std::chrono::microseconds(16667);
    }
    EXPECT_EQ(store->committed_transactions(), 0);
    EXPECT_EQ(store->failed_saves(), 5) << "one attempt every 2 s";
    ASSERT_EQ(log_.size(), 1u) << "one line for the change of state, not one per attempt";
    EXPECT_NE(log_[0].find("save failed"), std::string::npos) << log_[0];
    EXPECT_FALSE(store->notice().empty());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->save();
    EXPECT_EQ(store->committed_transactions(), 0) << "the next attempt is not due yet";
    now += std::chrono::seconds(1);
    store->save();
    EXPECT_EQ(store->committed_transactions(), 1);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_NE(log_[1].find("saved again after 5 failed attempts"), std::string::npos) << log_[1];
    store.reset();
    EXPECT_EQ(open()->get_int("k"), 5);
}

// --- Opening ------------------------------------------------------------------------------------

TEST_F(StoreTest, AbsentOrEmptyFileGivesAFreshStore) {
    struct Case {
        const char* name;
        fs::path file;
        bool create_empty;
    };
    const Case cases[] = {
        {"absent", dir_ / "absent.db", false},
        {"absent in new directories", dir_ / "a" / "b" / "prefs.db", false},
        {"empty file", dir_ / "empty.db", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.create_empty) write_bytes(c.file, "");
        {
            auto store = open(c.file);
            EXPECT_TRUE(log_.empty());
            EXPECT_FALSE(store->in_memory());
            EXPECT_EQ(store->path(), c.file);
            store->set_int("k", 9);
            store->save();
        }
        EXPECT_EQ(open(c.file)->get_int("k"), 9);
        EXPECT_TRUE(damaged_files().empty());
    }
}

TEST_F(StoreTest, UnusableLocationKeepsTheRunInMemory) {
    write_bytes(dir_ / "blocker", "a file where a directory should be");
    const fs::path file = dir_ / "blocker" / "prefs.db";
    auto store = open(file);
    EXPECT_TRUE(store->in_memory());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(file.string()), std::string::npos) << log_[0];
    EXPECT_EQ(store->take_notice(), "Progress cannot be saved right now; the game keeps trying.");
    EXPECT_EQ(store->take_notice(), "") << "the notice is handed out once";

    store->set_int("k", 4);
    store->save();
    EXPECT_EQ(store->get_int("k"), 4);
    EXPECT_EQ(store->committed_transactions(), 0);
}

// Stores written before the write-ahead log used a rollback journal; one cut short mid-save
// must still open with its last committed state.
TEST_F(StoreTest, CrashDuringSaveInARollbackJournalStoreRollsBackInsteadOfCountingAsDamage) {
    {
        auto store = open();
        store->set_int("kept", 1);
        store->save();
    }
    raw_exec(file_, "PRAGMA journal_mode=DELETE");
    // Freeze a copy of the file mid-transaction, after pages have spilled into it.
    const fs::path crashed = dir_ / "crashed" / "prefs.db";
    fs::create_directories(crashed.parent_path());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size=1; BEGIN;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                           " INSERT INTO prefs(key, type, text_value, checksum)"
                           " SELECT 'lost' || i, 2, hex(randomblob(100)), 0 FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(file_, crashed);
    fs::copy_file(file_.string() + "-journal", crashed.string() + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    {  // The copy really is a crashed save: a reader alone cannot use it.
        sqlite3* reader = nullptr;
        sqlite3_open_v2(crashed.string().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_extended_result_codes(reader, 1);
        EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr),
                  SQLITE_READONLY_ROLLBACK);
        sqlite3_close(reader);
    }

    auto store = open(crashed);
    expect_entries(*store, {{"kept", int32_t{1}}});
    EXPECT_TRUE(log_.empty());
    for (const auto& entry : fs::directory_iterator(crashed.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

// The layout written by earlier builds: no checksums, a rowid table, a rollback journal.
TEST_F(StoreTest, AStoreOfTheEarlierLayoutOpensAndIsMigratedWithoutLoss) {
    raw_exec(file_,
             "PRAGMA journal_mode=DELETE;"
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, int_value INTEGER,"
             " float_value REAL, text_value TEXT);"
             "PRAGMA application_id=1297236556; PRAGMA user_version=1;"
             "INSERT INTO prefs VALUES('star_score', 0, -12, NULL, NULL);"
             "INSERT INTO prefs VALUES('scene', 0, 2147483647, NULL, NULL);"
             "INSERT INTO prefs VALUES('first_position_x', 1, -2147483648, -0.0, NULL);"  // -0.0f
             "INSERT INTO prefs VALUES('first_position_y', 1, 2143289344, NULL, NULL);"   // NaN
             "INSERT INTO prefs VALUES('language', 2, NULL, NULL, 'tr');"
             "INSERT INTO prefs VALUES('Select_3', 2, NULL, NULL, 'False');");
    const Entries expected = {
        {"Select_3", std::string("False")},
        {"first_position_x", -0.0f},
        {"first_position_y", std::bit_cast<float>(0x7fc00000u)},
        {"language", std::string("tr")},
        {"scene", std::numeric_limits<int32_t>::max()},
        {"star_score", int32_t{-12}},
    };
    {
        auto store = open();
        EXPECT_TRUE(log_.empty()) << log_[0];
        EXPECT_EQ(store->notice(), "");
        expect_entries(*store, expected);
        store->set_int("star_score", -11);
        store->save();
    }
    auto store = open();
    auto migrated = expected;
    migrated.back().second = int32_t{-11};
    expect_entries(*store, migrated);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE checksum IS NOT NULL", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 6) << "every row carries a checksum now";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_TRUE(fs::exists(file_.string() + ".backup")) << "the store as it opened, before the migration";
}

// --- Damaged files ------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideUnchangedAndReplacedByAFreshStore) {
    GetParam().damage(file_);
    const std::string original = read_bytes(file_);

    auto store = open();
    EXPECT_FALSE(store->in_memory());
    expect_entries(*store, {});
    const std::vector<fs::path> damaged = damaged_files();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(read_bytes(damaged[0]) == original) << "the damaged file was changed";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(file_.string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(damaged[0].string()), std::string::npos) << log_[0];

    store->set_int("k", 11);
    store->save();
    store.reset();
    EXPECT_EQ(open()->get_int("k"), 11);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(damaged_files().size(), 1u);
}

const DamageCase kDamageCases[] = {
    {"garbage",
     [](const fs::path& file) {
         std::string bytes;
         for (int i = 0; i < 200; ++i) bytes += "these bytes are not a database ";
         write_bytes(file, bytes);
     }},
    {"truncated",
     [](const fs::path& file) {
         write_store_with_many_keys(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"overwritten_page",
     [](const fs::path& file) {
         write_store_with_many_keys(file);
         std::string bytes = read_bytes(file);
         ASSERT_GT(bytes.size(), 4096u * 3);
         std::fill(bytes.begin() + 4096 * 2, bytes.begin() + 4096 * 3, '\xAB');
         write_bytes(file, bytes);
     }},
    {"other_program",
     [](const fs::path& file) { raw_exec(file, "CREATE TABLE foo(x); INSERT INTO foo VALUES(1);"); }},
    {"unknown_older_version",
     [](const fs::path& file) {
         write_store_with_many_keys(file);
         raw_exec(file, "PRAGMA user_version=0");
     }},
    {"other_table_layout",
     [](const fs::path& file) {
         write_store_with_many_keys(file);
         raw_exec(file, "ALTER TABLE prefs ADD COLUMN extra TEXT");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(StoreTest, JournalsOfADamagedStoreMoveWithIt) {
    write_bytes(file_, std::string(3000, '\x5A'));
    write_bytes(file_.string() + "-journal", "a journal that belongs to the damaged file");
    write_bytes(file_.string() + "-wal", "a write-ahead log that belongs to it too");

    auto store = open();
    store->set_int("k", 1);
    store->save();
    const std::vector<fs::path> damaged = damaged_files();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(read_bytes(damaged[0].string() + "-journal"), "a journal that belongs to the damaged file");
    EXPECT_EQ(read_bytes(damaged[0].string() + "-wal"), "a write-ahead log that belongs to it too");
    // The fresh store keeps a log of its own, never the damaged one's.
    EXPECT_NE(read_bytes(file_.string() + "-wal"), "a write-ahead log that belongs to it too");
    EXPECT_FALSE(fs::exists(file_.string() + "-journal"));
}

// A game killed after its saves leaves them in the write-ahead log, not yet in the file.
void save_and_die(const fs::path& file, const std::function<void(SqliteStore&)>& writes) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = SqliteStore::open(file, {});
        writes(*store);
        store->save();
        _exit(0);  // no close, so no checkpoint: as after a kill
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u) << "the saves sit in the log";
}

// Runs SQL through a connection that leaves the write-ahead log as it is when it closes.
void exec_keeping_the_log(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int32_t read_int_of(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    int32_t value = -1;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// The damaged file goes aside with its log under the matching name, so what the log holds (the
// last session's saves) is still there for anyone who wants it back; the game goes on from the
// last clean copy.
TEST_F(StoreTest, ADamagedStoreSetAsideKeepsTheSavesItsLogHolds) {
    {
        auto store = open();
        store->set_int("star_score", 10);
        store->save();
    }
    save_and_die(file_, [](SqliteStore& store) { store.set_int("star_score", 25); });  // backs up 10
    // A row added by hand, its checksum wrong: the store is damaged, and the row sits in the log.
    exec_keeping_the_log(file_, "INSERT INTO prefs(key, type, int_value, checksum) VALUES('edited', 0, 1, 0)");

    auto store = open();
    EXPECT_EQ(store->notice(), "The save file was damaged; the last good copy was restored.");
    EXPECT_EQ(store->get_int("star_score"), 10);
    const std::vector<fs::path> damaged = damaged_files();
    ASSERT_EQ(damaged.size(), 1u);
    ASSERT_TRUE(fs::exists(damaged[0].string() + "-wal"));
    EXPECT_EQ(read_int_of(damaged[0], "star_score"), 25) << "the log set aside still holds the last save";
    EXPECT_EQ(read_int_of(damaged[0], "edited"), 1);
}

// A log whose file is gone is never played into the new store at that path, nor deleted.
TEST_F(StoreTest, ALogWithoutItsFileIsSetAsideNotPlayedIntoANewStore) {
    save_and_die(file_, [](SqliteStore& store) { store.set_int("star_score", 25); });
    const std::string log_bytes = read_bytes(file_.string() + "-wal");
    fs::remove(file_);

    auto store = open();
    EXPECT_FALSE(store->in_memory());
    EXPECT_EQ(store->notice(), "The save file was damaged and has been set aside; progress starts afresh.");
    EXPECT_EQ(store->entries(), Entries{});
    const std::vector<fs::path> aside = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().string().ends_with("-wal") && entry.path().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), log_bytes);
    store->set_int("star_score", 3);
    store->save();
    store.reset();
    EXPECT_EQ(open()->get_int("star_score"), 3);
}

TEST_F(StoreTest, AnEarlierDamagedFileIsNeverOverwritten) {
    write_bytes(file_, std::string(3000, 'A'));
    open();
    write_bytes(file_, std::string(3000, 'B'));
    open();
    const std::vector<fs::path> damaged = damaged_files();
    ASSERT_EQ(damaged.size(), 2u);
    std::vector<std::string> contents = {read_bytes(damaged[0]), read_bytes(damaged[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(3000, 'A'), std::string(3000, 'B')}));
}

}  // namespace
