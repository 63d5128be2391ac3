// Any bytes as a console script, run against a real store file and the shipped scenes, with a
// frame budget so a script cannot run for ever. A crash, a sanitizer report, or an output
// line that is not valid JSON is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/console/console.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "game/registry.h"
#include "engine/store/sqlite_store.h"

namespace {

using namespace marbelo;
namespace fs = std::filesystem;

/// One store file for the whole run, in memory-backed /dev/shm when there is one.
/// Removed when the fuzzer exits, however many inputs it ran.
fs::path scratch_dir;
void remove_scratch() {
    std::error_code ec;
    fs::remove_all(scratch_dir, ec);
}

struct Shared {
    ComponentRegistry registry;
    BuildList list;
    fs::path dir;
    std::unique_ptr<SqliteStore> store;
    Shared() {
        register_all_components(registry);
        std::string error;
        list = BuildList::load(MARBELO_SOURCE_ASSETS, error).value_or(BuildList{});
        list.data_dir = MARBELO_SOURCE_ASSETS;
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("marbelo-fuzz-console-" + std::to_string(getpid()));
        scratch_dir = dir;
        std::atexit(remove_scratch);
        store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Shared& shared = *new Shared;
    shared.store->delete_all();
    shared.store->save();
    HeadlessApp app;
    RecordingAudio audio;
    ScriptedServices scripted;
    Game game(shared.registry, *shared.store, app, audio, shared.list, scripted.connections());
    ConsoleContext context{game, *shared.store, app, audio, scripted.social};
    context.limits.max_frames = 300;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    run_script(in, context, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!nlohmann::json::accept(line)) __builtin_trap();
    return 0;
}
