// The store under SIGKILL: a child saves in a loop and is killed at random moments, and the
// start after it is killed too while it recovers the file. After every kill the store opens
// clean and holds exactly the state after some prefix of the saves, at least up to the last
// save that returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using marbelo::SqliteStore;
using Value = SqliteStore::Value;
using Entries = std::vector<std::pair<std::string, Value>>;

constexpr int kSlots = 5;

// A few KB that differ with every save, so each commit spans several pages.
std::string blob_of(int64_t save) {
    std::string text;
    while (text.size() < 5000) text += std::to_string(save * 7919 + static_cast<int64_t>(text.size())) + ",";
    return text;
}

// Save n writes "save" = n, "blob", "half" and one of five rotating slots.
void write_save(SqliteStore& store, int32_t n) {
    store.set_int("save", n);
    store.set_string("blob", blob_of(n));
    store.set_float("half", static_cast<float>(n) / 2.0f);
    store.set_int("slot_" + std::to_string(n % kSlots), n);
}

// The store's contents after saves 1..n, sorted by key like SqliteStore::entries().
Entries state_after(int32_t n) {
    Entries expected;
    if (n == 0) return expected;
    expected.emplace_back("blob", blob_of(n));
    expected.emplace_back("half", static_cast<float>(n) / 2.0f);
    expected.emplace_back("save", n);
    for (int slot = 0; slot < kSlots; ++slot) {
        int32_t last = n - ((n - slot) % kSlots + kSlots) % kSlots;  // the latest save i <= n with i % 5 == slot
        if (last >= 1) expected.emplace_back("slot_" + std::to_string(slot), last);
    }
    return expected;
}

// Written by the saving child, read by the parent after the kill.
struct Progress {
    std::atomic<int32_t> started{0};   // the save whose writes were made and save() called
    std::atomic<int32_t> returned{0};  // the last save whose save() returned
};

[[noreturn]] void save_forever(const fs::path& file, Progress& progress) {
    auto store = SqliteStore::open(file, {});
    int32_t n = store->get_int("save");
    progress.returned = n;
    for (;;) {
        ++n;
        write_save(*store, n);
        progress.started = n;
        store->save();
        progress.returned = n;
    }
}

[[noreturn]] void open_once(const fs::path& file) {
    SqliteStore::open(file, {});
    _exit(0);
}

// Starts `child`, waits until `ready` says so (at most 10 s), then `after` more, and kills it.
template <class Child, class Ready>
void run_and_kill(std::chrono::microseconds after, Child child, Ready ready) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string integrity_of(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                                 : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

bool same_entries(const Entries& a, const Entries& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
}

TEST(StoreCrash, EveryKillLeavesAPrefixOfTheSavesUpToTheLastOneThatReturned) {
    const fs::path dir = fs::temp_directory_path() / ("marbelo-crash-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    new (progress) Progress;

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> save_kill_us(0, 20000);
    std::uniform_int_distribution<int> start_kill_us(0, 8000);  // an open takes a few ms
    int32_t highest_seen = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        progress->started = progress->returned = -1;
        // The clock starts once this round's first save has returned, so however slow the open and
        // the syncs on a busy machine, every round moves the saves on and its kill lands among them.
        run_and_kill(std::chrono::microseconds(save_kill_us(random)), [&] { save_forever(file, *progress); },
                     [&] { return progress->started >= 0 && progress->returned >= progress->started; });
        const int32_t returned = progress->returned, started = progress->started;
        ASSERT_GE(returned, highest_seen) << "the child did not open the store in time";
        // Every other time the next start dies too, in the middle of opening and recovering the file.
        if (round % 2 == 1)
            run_and_kill(std::chrono::microseconds(start_kill_us(random)), [&] { open_once(file); }, [] { return true; });

        std::vector<std::string> log;
        auto store = SqliteStore::open(file, [&](std::string_view line) { log.emplace_back(line); });
        ASSERT_FALSE(store->in_memory());
        EXPECT_TRUE(log.empty()) << log.front();
        ASSERT_EQ(integrity_of(file), "ok");
        const int32_t found = store->get_int("save");
        const int32_t at_least = returned;
        const int32_t at_most = std::max(started, returned);
        ASSERT_GE(found, at_least) << "a save that returned was lost";
        ASSERT_LE(found, at_most) << "a save that never started is in the store";
        ASSERT_TRUE(same_entries(store->entries(), state_after(found))) << "save " << found << " is torn";
        highest_seen = found;
    }
    EXPECT_GE(highest_seen, 200) << "the kills should land among many saves";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    munmap(progress, sizeof(Progress));
    fs::remove_all(dir);
}

}  // namespace
