/*
 * Opens the store on a std::async worker and shares one Relay between the worker's log callback
 * and take(), so lines can arrive from either side under its mutex.
 */
#include "engine/store/store_opening.h"

#include <mutex>
#include <string>
#include <vector>

namespace marbelo {

// Holds the lines logged before the game's log is given, and forwards those after.
struct StoreOpening::Relay {
    std::mutex mutex;
    std::vector<std::string> held;
    SqliteStore::Log log;

    void write(std::string_view line) {
        std::lock_guard lock(mutex);
        if (log) log(line);
        else held.emplace_back(line);
    }

    void hand_to(SqliteStore::Log target) {
        std::lock_guard lock(mutex);
        // Forwarded under the lock, so a line written meanwhile cannot overtake the held ones.
        for (const auto& line : held)
            if (target) target(line);
        held.clear();
        log = std::move(target);
    }
};

StoreOpening::StoreOpening(const std::filesystem::path& file) : relay_(std::make_shared<Relay>()) {
    // The callback captures the relay, not `this`: the store may log after this object is gone.
    store_ = std::async(std::launch::async, [file, relay = relay_] {
        return SqliteStore::open(file, [relay](std::string_view line) { relay->write(line); });
    });
}

StoreOpening::~StoreOpening() {
    if (store_.valid()) store_.wait();
}

std::unique_ptr<SqliteStore> StoreOpening::take(SqliteStore::Log log) {
    std::unique_ptr<SqliteStore> store = store_.get();
    relay_->hand_to(std::move(log));
    return store;
}

}  // namespace marbelo
