// Time to the first frame, as whole processes (loading the program's libraries included): the game
// opening its start scene and presenting one frame, against a bare SDL program doing only that.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_table.h"

extern char** environ;

namespace marbelo::bench {

namespace {

/// Runs a program to its end with SDL's headless video driver; false when it failed.
/// `peak_kib`: the most resident memory it held (it ends right after its first frame).
bool run(const std::vector<std::string>& argv, long& peak_kib) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env_text.emplace_back(*e);
    env_text.emplace_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> env, args;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& a : argv_copy) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peak_kib = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void first_frame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-bench-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> game{MARBELO_GAME_PROGRAM, "--frames", "1", "--store", (dir / "prefs.sqlite").string()};
    std::vector<std::string> bare{MARBELO_BARE_FIRST_FRAME};
    bool ok = true;
    // Each pair is one start of each, in turns; the worst pair is kept beside the totals.
    double base_total = 0.0, ours_total = 0.0, worst_pair = 0.0;
    long base_peak = 0, ours_peak = 0, peak = 0;
    bool ours_first = false;
    auto timed = [&](const std::vector<std::string>& argv, long& most) {
        auto start = Clock::now();
        ok = run(argv, peak) && ok;
        double seconds = seconds_since(start);
        most = std::max(most, peak);
        return seconds;
    };
    for (auto _ : state) {
        double b = 0.0, o = 0.0;
        if (ours_first) {
            o = timed(game, ours_peak);
            b = timed(bare, base_peak);
        } else {
            b = timed(bare, base_peak);
            o = timed(game, ours_peak);
        }
        ours_first = !ours_first;
        base_total += b;
        ours_total += o;
        worst_pair = std::max(worst_pair, o / b);
        state.SetIterationTime(o);
    }
    if (!ok) state.SkipWithError("a program failed");
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && base_total > 0.0 && base_peak > 0) {
        state.counters["baseline"] = base_total / n * 1e3;  // ms
        state.counters["ours"] = ours_total / n * 1e3;
        state.counters["ratio"] = ours_total / base_total;
        state.counters["worst_pair"] = worst_pair;
        state.counters["baseline_peak"] = static_cast<double>(base_peak) / 1024.0;  // MiB
        state.counters["ours_peak"] = static_cast<double>(ours_peak) / 1024.0;
        state.counters["peak_ratio"] = static_cast<double>(ours_peak) / static_cast<double>(base_peak);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(first_frame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace marbelo::bench
