// Disk writes while a win panel stands: the rating writes its results on every frame tick then,
// and the store must turn writes of unchanged values into no transaction at all.
#include <unistd.h>

#include <filesystem>

#include "bench_table.h"
#include "engine/store/sqlite_store.h"
#include "level_fixture.h"

namespace marbelo::bench {

namespace {

/// Rolls the ball onto every star and into the hole, then lets the win panel open.
bool win(Game& game) {
    SceneObject* ball = game.find("ball");
    if (!ball) return false;
    for (int guard = 0; guard < 100; ++guard) {
        SceneObject* star = game.find_with_tag("Collect");
        if (!star) break;
        ball->set_position(star->position());
        game.frame(PhysicsWorld::fixed_step);
    }
    if (SceneObject* hole = game.find("Hole")) ball->set_position(hole->position());
    for (int i = 0; i < 150; ++i) game.frame(PhysicsWorld::fixed_step);
    SceneObject* panel = game.find_any("Canvas/Panel_Win_2");
    return panel && panel->active_in_hierarchy();
}

void win_panel_writes(benchmark::State& state) {
    constexpr int frames = 600;
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-bench-win-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    double per_frame = 0.0;
    {
        auto store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
        LevelRun level(heaviest_level().name, 1, store.get());
        if (!level.ok() || !win(*level.game)) {
            state.SkipWithError("the level could not be won");
            return;
        }
        for (auto _ : state) {
            int before = store->committed_transactions();
            for (int i = 0; i < frames; ++i) level.game->frame(1.0f / 60.0f);
            per_frame = static_cast<double>(store->committed_transactions() - before) / frames;
        }
    }
    std::filesystem::remove_all(dir);
    report_figure(state, per_frame);
    state.SetLabel(heaviest_level().name);
}

}  // namespace

BENCHMARK(win_panel_writes)->Iterations(1)->Repetitions(1);

}  // namespace marbelo::bench
