// An explicit save of one changed key, beside the least any durable save can cost: one 4 KB
// pwrite and one fdatasync of a file in the same folder. Both are timed on the wall clock, in
// turns in the same run, since the sync is the cost and CPU time would hide it.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_table.h"
#include "engine/store/sqlite_store.h"

namespace marbelo::bench {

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

void save_one_change(benchmark::State& state) {
    Folder folder("marbelo-bench-save-");
    auto store = SqliteStore::open(folder.path / "prefs.sqlite", {});
    const std::string page_path = (folder.path / "page").string();
    int fd = ::open(page_path.c_str(), O_CREAT | O_RDWR, 0644);
    if (!store || fd < 0) {
        state.SkipWithError("cannot open the store or the bare file");
        return;
    }
    char page[4096] = {};
    bool written = true;
    auto bare = [&] {
        ++page[0];
        written = written && ::pwrite(fd, page, sizeof page, 0) == static_cast<ssize_t>(sizeof page) && ::fdatasync(fd) == 0;
    };
    int32_t stars = 0;
    auto ours = [&] {
        store->set_int("star_score", ++stars);
        store->save();
    };
    time_pair(state, 5, bare, ours);
    ::close(fd);
    if (!written) state.SkipWithError("the bare write failed");
    if (store->committed_transactions() != stars) state.SkipWithError("a save did not commit");
}

}  // namespace

BENCHMARK(save_one_change)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace marbelo::bench
