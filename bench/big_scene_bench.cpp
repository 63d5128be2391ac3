// Checking a big scene: 28,000 objects (about 3.5 MB of JSON) whose components refer to one
// another by path. `marbelo check` runs exactly this load; it should take well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/fields.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "game/registry.h"
#include "engine/scene/scene_loader.h"

namespace marbelo {

namespace {

constexpr int objects = 28000;

/// A flat scene of stars, every one's barrier another star by name, and a wall list that
/// names every tenth star: each reference is looked up among all 28,000 objects.
std::string big_scene() {
    std::string s = R"({"objects": [)";
    std::string walls;
    for (int i = 0; i < objects; ++i) {
        std::string star = "Star_" + std::to_string(i);
        if (i % 10 == 0) walls += std::string(walls.empty() ? "\"" : ", \"") + star + "\"";
        s += R"({"name": ")" + star + R"(", "position": [)" + std::to_string(i % 40) + ", " + std::to_string(i % 25);
        s += R"(], "collider": {"shape": "circle", "radius": 0.25, "trigger": true},)";
        s += R"( "components": [{"class": "Food_Count", "fields": {"barrier": "Star_)";
        s += std::to_string((i * 7919 + 1) % objects) + R"("}}]},)";
    }
    return s + R"({"name": "Walls", "components": [{"class": "Wall_Locator", "fields": {"walls": [)" + walls + "]}}]}]}";
}

void BM_CheckBigScene(benchmark::State& state) {
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    BuildList list;
    list.data_dir = MARBELO_SOURCE_ASSETS;
    ScriptedServices scripted;
    Game game(registry, store, app, audio, list, scripted.connections());
    const std::string text = big_scene();
    for (auto _ : state) {
        LoadedScene scene;
        std::vector<std::string> errors;
        bool ok = load_scene_text(game, registry, text, "big.json", list.data_dir, scene, errors);
        if (!ok) state.SkipWithError(errors.empty() ? "refused" : errors.front().c_str());
        benchmark::DoNotOptimize(scene.roots.data());
    }
    state.counters["objects"] = objects + 1;
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_CheckBigScene)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace marbelo

// Part of `make bench` (bench_table.cpp holds the one main); its figure shows in the benchmark lines.
