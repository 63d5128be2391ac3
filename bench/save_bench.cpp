// An explicit save of one changed key, beside the least any durable save can cost: one 4 KB
// pwrite and one fdatasync of a file in the same folder. Both are timed on the wall clock,
// since the sync is the cost and CPU time would hide it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

/// A folder of its own beside where the game keeps its store, removed afterwards.
struct Folder {
    fs::path path;
    explicit Folder(const char* name) : path(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

void BM_SaveOneChangedKey(benchmark::State& state) {
    Folder folder("marbelo-bench-save-");
    auto store = marbelo::SqliteStore::open(folder.path / "prefs.sqlite", {});
    int32_t stars = 0;
    for (auto _ : state) {
        store->set_int("star_score", ++stars);
        store->save();
    }
    if (store->committed_transactions() != stars) state.SkipWithError("a save did not commit");
}
BENCHMARK(BM_SaveOneChangedKey)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BarePwriteAndFdatasync(benchmark::State& state) {
    Folder folder("marbelo-bench-bare-");
    const std::string path = (folder.path / "page").string();
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0644);
    char page[4096] = {};
    for (auto _ : state) {
        ++page[0];
        if (::pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page) || ::fdatasync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_BarePwriteAndFdatasync)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
