// A game tick of the heaviest shipped level against Box2D stepping the same world with the same
// push; the game's own work in a frame against that step; a synthetic level of ten times the
// bodies; and the resident memory of a long run.
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_table.h"
#include "level_fixture.h"

namespace marbelo::bench {

namespace {

constexpr int ticks_per_batch = 50;

std::string describe(const LevelRun& level, const std::string& name) {
    return name + ", " + std::to_string(level.bodies()) + " bodies";
}

/// Fails the benchmark when the level stopped (a panel paused it): its ticks would be too cheap.
bool still_running(benchmark::State& state, const LevelRun& level) {
    if (level.game->time_scale() > 0.0f) return true;
    state.SkipWithError("the level paused during the run");
    return false;
}

void run_tick_pair(benchmark::State& state, int copies, bool with_physics) {
    const LevelChoice& heaviest = heaviest_level();
    LevelRun ours(heaviest.name, copies);
    LevelRun bare(heaviest.name, copies);
    if (!ours.ok() || !bare.ok()) {
        state.SkipWithError("cannot open the heaviest level");
        return;
    }
    BareStep step(bare);
    Game& game = *ours.game;
    time_pair(state, ticks_per_batch, step, [&] { game.frame(PhysicsWorld::fixed_step, with_physics); });
    state.SetLabel(describe(ours, heaviest.name));
    still_running(state, ours);
}

void game_tick(benchmark::State& state) { run_tick_pair(state, 1, true); }
void game_logic(benchmark::State& state) { run_tick_pair(state, 1, false); }
void synthetic_tick(benchmark::State& state) { run_tick_pair(state, 10, true); }

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void resident_memory(benchmark::State& state) {
    constexpr long total_ticks = 2'000'000, warm_up = 200'000;
    LevelRun level(heaviest_level().name);
    if (!level.ok()) {
        state.SkipWithError("cannot open the heaviest level");
        return;
    }
    long growth = 0;
    for (auto _ : state) {
        for (long i = 0; i < warm_up; ++i) level.game->frame(PhysicsWorld::fixed_step);
        long before = resident_kib();
        for (long i = warm_up; i < total_ticks; ++i) level.game->frame(PhysicsWorld::fixed_step);
        growth = resident_kib() - before;
    }
    report_figure(state, static_cast<double>(growth));
    state.SetLabel(describe(level, heaviest_level().name));
}

}  // namespace

BENCHMARK(game_tick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(game_logic)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(synthetic_tick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(resident_memory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace marbelo::bench
