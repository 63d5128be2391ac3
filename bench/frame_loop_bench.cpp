// The headless frame loop: what one frame of the game costs without drawing, and a save
// that has nothing to write (several components save on every frame tick).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/fields.h"
#include "engine/audio.h"
#include "engine/game.h"
#include "engine/headless_app.h"
#include "engine/memory_store.h"
#include "engine/registry.h"
#include "engine/sqlite_store.h"

namespace {

using namespace marbelo;

void headless_frame_of_the_test_box(benchmark::State& state) {
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    std::string error;
    Game game(registry, store, app, audio, *BuildList::load(MARBELO_SOURCE_ASSETS, error));
    std::vector<std::string> errors;
    game.open_now("Test_Roll", errors);
    game.input_state().horizontal = 1.0f;
    for (auto _ : state) game.frame(1.0f / 60.0f);
}
BENCHMARK(headless_frame_of_the_test_box);

void save_with_nothing_changed(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "marbelo-bench-store";
    std::filesystem::remove_all(dir);
    auto store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    store->set_int("scene", 3);
    store->save();
    for (auto _ : state) {
        store->set_int("scene", 3);  // the same value, as the win panel writes it every tick
        store->save();
    }
    state.counters["commits"] = store->committed_transactions();
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(save_with_nothing_changed);

void save_with_one_change(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "marbelo-bench-store-changed";
    std::filesystem::remove_all(dir);
    auto store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    int32_t n = 0;
    for (auto _ : state) {
        store->set_int("star_score", ++n);
        store->save();
    }
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(save_with_one_change)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
