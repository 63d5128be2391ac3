// Time to the first frame, as whole processes (loading the program's libraries included): the game
// opening its start scene and presenting one frame, against a bare SDL program doing only that.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_table.h"

extern char** environ;

namespace marbelo::bench {

namespace {

/// Runs a program to its end with SDL's headless video driver; false when it failed.
/// `output`: where its standard output goes (-1: nowhere).
bool run(const std::vector<std::string>& argv, int output = -1) {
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
    if (output >= 0) posix_spawn_file_actions_adddup2(&quiet, output, 1);
    else posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The most resident memory (KiB) a program held, run to its end from a small helper; 0 when it
/// failed. Each program ends right after its first frame: this is its peak to the first frame.
long peak_of(const std::vector<std::string>& argv) {
    std::vector<std::string> through{MARBELO_PEAK_OF};
    through.insert(through.end(), argv.begin(), argv.end());
    auto file = std::filesystem::temp_directory_path() / ("marbelo-bench-peak-" + std::to_string(getpid()));
    int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return 0;
    bool ok = run(through, out);
    ::close(out);
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;  // the helper's line is the last (the program's go before it)
    long kib = std::strtol(last.c_str(), nullptr, 10);
    std::filesystem::remove(file);
    return ok ? kib : 0;
}

void first_frame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-bench-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> game{MARBELO_GAME_PROGRAM, "--frames", "1", "--store", (dir / "prefs.sqlite").string()};
    std::vector<std::string> bare{MARBELO_BARE_FIRST_FRAME};
    bool ok = true;
    time_pair(state, 1, [&] { ok = run(bare) && ok; }, [&] { ok = run(game) && ok; });
    // The peaks, untimed: the helper's own start is not part of either figure.
    long base_peak = peak_of(bare), ours_peak = peak_of(game);
    if (!ok || !base_peak || !ours_peak) state.SkipWithError("a program failed");
    // Milliseconds read better here.
    for (const char* name : {"baseline", "ours"})
        if (state.counters.count(name)) state.counters[name] = state.counters[name].value / 1000.0;
    state.counters["baseline_peak"] = static_cast<double>(base_peak) / 1024.0;  // MiB
    state.counters["ours_peak"] = static_cast<double>(ours_peak) / 1024.0;
    if (base_peak > 0) state.counters["peak_ratio"] = static_cast<double>(ours_peak) / static_cast<double>(base_peak);
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(first_frame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace marbelo::bench
