// The cost of drawing one frame of a level at 1280x720 with SDL's software renderer, against
// SDL's bare clear-and-present of the same window, reported as a ratio ("x_bare").
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "core/fields.h"
#include "engine/front/front_end.h"
#include "engine/game.h"
#include "engine/headless_app.h"
#include "engine/memory_store.h"
#include "engine/registry.h"

namespace marbelo {

namespace {

struct Level {
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ComponentRegistry registry;
    std::unique_ptr<Game> game;
    std::unique_ptr<FrontEnd> front;

    Level() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        register_all_components(registry);
        std::string error;
        auto list = BuildList::load(std::string(MARBELO_TEST_DATA) + "/render", error);
        game = std::make_unique<Game>(registry, store, app, audio, list.value_or(BuildList{}));
        std::vector<std::string> errors;
        if (!game->open_now("Render_Level", errors)) return;
        FrontOptions options;
        options.hidden = options.software = true;
        front = std::make_unique<FrontEnd>(*game, options);
        for (int i = 0; i < 3; ++i) game->frame(1.0f / 60.0f);
    }
    bool ok() const { return front && front->ok(); }
};

double seconds_per_frame(int frames, const auto& frame) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_LevelFrameAgainstBareClear(benchmark::State& state) {
    Level level;
    if (!level.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* r = level.front->renderer();
    auto bare = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    };
    auto drawn = [&] {
        level.front->draw();
        SDL_RenderPresent(r);
    };
    for (auto _ : state) drawn();
    double bare_cost = seconds_per_frame(200, bare);
    double level_cost = seconds_per_frame(200, drawn);
    state.counters["bare_us"] = bare_cost * 1e6;
    state.counters["level_us"] = level_cost * 1e6;
    state.counters["x_bare"] = level_cost / bare_cost;
}
BENCHMARK(BM_LevelFrameAgainstBareClear)->Unit(benchmark::kMicrosecond);

void BM_BareClearAndPresent(benchmark::State& state) {
    Level level;
    if (!level.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* r = level.front->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace marbelo

BENCHMARK_MAIN();
