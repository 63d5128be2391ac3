#pragma once
// The one table of `make bench`. Every benchmark times the game's figure and the bare baseline of
// the same work in turns, in the same run, and reports both with their ratio; the table shows the
// medians over the repetitions (the machine is shared, so only same-run ratios mean much).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

// The rows of the table (benchmark, measure, baseline, goal) are listed in bench_table.cpp.

namespace marbelo::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Times `baseline` and `ours` in turns, `batch` calls of each per iteration (who goes first
/// alternates), and reports "baseline" and "ours" in microseconds per call, their "ratio", and
/// the largest ratio of one iteration's pair ("worst_pair").
/// The iteration time Google Benchmark shows is our batch (register with UseManualTime()).
/// `between` runs untimed after each iteration (to set the work up again when it ran out).
template <class Baseline, class Ours, class Between>
void time_pair(benchmark::State& state, int batch, Baseline&& baseline, Ours&& ours, Between&& between) {
    double base_total = 0.0, ours_total = 0.0, worst_pair = 0.0;
    long calls = 0;
    bool ours_first = false;
    auto time_batch = [batch](auto& work) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) work();
        return seconds_since(start);
    };
    for (auto _ : state) {
        double b = 0.0, o = 0.0;
        if (ours_first) {
            o = time_batch(ours);
            b = time_batch(baseline);
        } else {
            b = time_batch(baseline);
            o = time_batch(ours);
        }
        ours_first = !ours_first;
        base_total += b;
        ours_total += o;
        if (b > 0.0) worst_pair = std::max(worst_pair, o / b);
        calls += batch;
        state.SetIterationTime(o);
        between();
    }
    if (calls == 0 || base_total <= 0.0) return;
    state.counters["baseline"] = base_total / static_cast<double>(calls) * 1e6;
    state.counters["ours"] = ours_total / static_cast<double>(calls) * 1e6;
    state.counters["ratio"] = ours_total / base_total;
    state.counters["worst_pair"] = worst_pair;
}

template <class Baseline, class Ours>
void time_pair(benchmark::State& state, int batch, Baseline&& baseline, Ours&& ours) {
    time_pair(state, batch, baseline, ours, [] {});
}

/// Reports a figure that has no baseline ("ours" and "ratio" both hold it).
inline void report_figure(benchmark::State& state, double value) {
    state.counters["ours"] = value;
    state.counters["ratio"] = value;
}

}  // namespace marbelo::bench
