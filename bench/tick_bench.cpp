// A game tick of the heaviest shipped level against Box2D stepping the same world with the same
// push; the game's own work in a frame against that step; a synthetic level of ten times the
// bodies; and the resident memory of a long run.
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench_table.h"
#include "level_fixture.h"
#include "engine/runtime/bench_seam.h"

namespace marbelo::bench {

namespace {

constexpr int ticks_per_batch = 50;

std::string describe(const LevelRun& level, const std::string& name) {
    return name + ", " + std::to_string(level.bodies()) + " bodies";
}

/// The game and its bare baseline on the same level, opened again (untimed) whenever the game
/// stopped the level (the ball was lost or the level won: a paused level ticks too cheaply).
class TickPair {
public:
    /// `moves`: the pieces the game moves, moved the same way in the bare world; nullptr leaves
    /// them standing there.
    TickPair(int copies, const PieceMoves* moves) : copies_(copies), moves_(moves) { open(); }
    bool ok() const { return ours_->ok() && bare_->ok(); }
    Game& game() { return *ours_->game; }
    BareStep& step() { return *step_; }
    const LevelRun& level() const { return *ours_; }
    int reopened() const { return reopened_; }
    /// Between batches: the ball turns back (so it rocks about its start rather than rolling
    /// into what ends the level), and a stopped level is opened again.
    void keep_running() {
        direction_ = direction_ > 0.0f ? -0.5f : 0.5f;
        if (ours_->game->time_scale() <= 0.0f || ours_->game->scene_name() != heaviest_level().name) {
            ++reopened_;
            open();
            return;
        }
        push(direction_);
    }

private:
    void open() {
        step_.reset();
        ours_ = std::make_unique<LevelRun>(heaviest_level().name, copies_);
        bare_ = std::make_unique<LevelRun>(heaviest_level().name, copies_);
        if (!ok()) return;
        step_ = std::make_unique<BareStep>(*bare_, moves_);
        // Both balls rock from the first batch on: the full push the level was opened with
        // would roll them into the wall below, where the game loses its ball and the bare one
        // rolls on along the wall, in contact, for the rest of the run.
        direction_ = 0.5f;
        push(direction_);
    }

    void push(float direction) {
        ours_->game->input_state().horizontal = direction;
        step_->set_direction(direction);
    }

    int copies_;
    const PieceMoves* moves_;
    int reopened_ = 0;
    float direction_ = 0.5f;
    std::unique_ptr<LevelRun> ours_, bare_;
    std::unique_ptr<BareStep> step_;
};

/// The moves of the level's pieces over a minute of the game rocking its ball as the pairs do,
/// noted once for each number of copies.
const PieceMoves& piece_moves(int copies) {
    static std::map<int, PieceMoves> noted;
    auto it = noted.find(copies);
    if (it == noted.end())
        it = noted.emplace(copies, record_piece_moves(heaviest_level().name, copies, 3000, ticks_per_batch)).first;
    return it->second;
}

void run_tick_pair(benchmark::State& state, int copies, bool with_physics, bool moved = true) {
    TickPair pair(copies, moved ? &piece_moves(copies) : nullptr);
    if (!pair.ok()) {
        state.SkipWithError("cannot open the heaviest level");
        return;
    }
    time_pair(
        state, ticks_per_batch, [&] { pair.step()(); },
        [&] {
            if (with_physics) pair.game().frame(PhysicsWorld::fixed_step);
            else BenchSeam::frame_without_physics(pair.game(), PhysicsWorld::fixed_step);
        }, [&] { pair.keep_running(); });
    std::string label = describe(pair.level(), heaviest_level().name);
    const size_t pieces = pair.step().moved_pieces();
    label += moved ? ", bare world moves " + std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces") + " as the game does"
                   : ", bare world's pieces stand still";
    state.SetLabel(label);
    state.counters["reopened"] = pair.reopened();
}

void game_tick(benchmark::State& state) { run_tick_pair(state, 1, true); }
void game_tick_still(benchmark::State& state) { run_tick_pair(state, 1, true, false); }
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
BENCHMARK(game_tick_still)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(game_logic)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(synthetic_tick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(resident_memory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace marbelo::bench
