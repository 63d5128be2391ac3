#pragma once
// The preference store opened on a worker: the game's start opens its window and renderer
// meanwhile, which need nothing from the store. What the opening logs is kept, in its order,
// until the store is taken, and goes to the game's log then; later lines go there directly.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string_view>

#include "engine/store/sqlite_store.h"

namespace marbelo {

class StoreOpening {
public:
    /// Starts opening the store at `file` (SqliteStore::open) on a worker.
    explicit StoreOpening(const std::filesystem::path& file);
    ~StoreOpening();  // waits for the worker when the store was never taken
    StoreOpening(const StoreOpening&) = delete;
    StoreOpening& operator=(const StoreOpening&) = delete;

    /// The store, once open (waits for it); the opening's lines are written to `log` first. Once only.
    std::unique_ptr<SqliteStore> take(SqliteStore::Log log);

private:
    struct Relay;
    std::shared_ptr<Relay> relay_;
    std::future<std::unique_ptr<SqliteStore>> store_;
};

}  // namespace marbelo
