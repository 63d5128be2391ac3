// `make bench`: runs every benchmark with repetitions and prints one table of medians.
#include "bench_table.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

namespace marbelo::bench {

namespace {

/// One row of the table: the benchmark that fills it, what it measures, against what, the goal.
struct Row {
    const char* benchmark;  // the function name the benchmark is registered under
    const char* measure;    // the benchmark's label (set at run time) is appended in brackets
    const char* baseline;   // "-" for a figure without a baseline
    const char* unit;       // of the baseline and ours columns
    double goal;            // the ratio (or the figure itself, without a baseline) stays at or under it;
                            // below zero: a figure shown for comparison only
    const char* figure = "ratio";  // the counter compared with the goal
    const char* baseline_figure = "baseline";
    const char* ours_figure = "ours";
};

const Row rows[] = {
    {"game_tick", "game tick of the heaviest level",
     "b2World::Step(0.02, 8, 3) of the same world + the same force + the same pieces moved", "us", 1.3},
    {"game_tick_still", "game tick of the heaviest level, for comparison with the rounds before",
     "the same step + force, the pieces the game moves standing still", "us", -1.0},
    {"game_logic", "game logic without physics", "the same bare step (pieces moved)", "us", 0.3},
    {"level_frame", "rendered frame of the heaviest level, 1280x720, software renderer",
     "one opaque full-window SDL_RenderCopy + SDL_RenderCopy of a pre-made texture over each box drawn over it + present",
     "us", 1.2},
    {"frame_spread", "frame time p99 / median over 10000 frames", "-", "", 1.5},
    {"frame_spread", "the same of the bare frame above, its frames in turns with the game's (the machine's own spread)", "-",
     "", -1.0, "bare_spread"},
    {"save_one_change", "explicit save of one changed key", "4 KB pwrite + fdatasync in the same folder", "us", 1.5},
    {"first_frame", "time to first frame", "SDL init + window + renderer + first present", "ms", 1.5},
    {"first_frame", "time to first frame, the worst pair of starts", "-", "", 2.0, "worst_pair"},
    {"first_frame", "peak resident memory of a start to its first frame", "the same bare SDL program", "MiB", 1.5,
     "peak_ratio", "baseline_peak", "ours_peak"},
    {"level_load", "level load", "read + nlohmann::json::parse of the same files", "us", 2.0},
    {"win_panel_writes", "disk writes per frame while a win panel stands", "-", "", 0.0},
    {"resident_memory", "resident memory growth over 2 million ticks, after the first 200000", "-", "KiB", 256.0},
    {"rest_cpu", "processor time a second of a menu at rest, 60 frames a second, software renderer",
     "the bare SDL loop at the same rate (events, clear, present)", "ms", 1.5},
    {"rest_cpu", "share of one core a menu at rest takes", "-", "%", 5.0, "core_percent"},
    {"main_menu_cpu", "processor time a second of the main menu, whose marble keeps turning",
     "the same bare SDL loop", "ms", -1.0},
    {"synthetic_tick", "game tick of a synthetic level with 10x the heaviest level's bodies", "the same bare step (pieces moved)",
     "us", 1.3},
};

struct Result {
    std::map<std::string, double> counters;
    std::string label;
};

/// Shows Google Benchmark's own lines and keeps the median (or single) run of each benchmark.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((!single && !median) || run.error_occurred) continue;
            Result& r = results_[run.run_name.function_name];
            r.label = run.report_label;
            for (auto& [name, counter] : run.counters) r.counters[name] = counter.value;
        }
    }

    void print_table(std::FILE* out) const {
        std::fprintf(out, "\n| measure | baseline | ours | ratio | goal |\n| --- | --- | --- | --- | --- |\n");
        for (const Row& row : rows) {
            auto it = results_.find(row.benchmark);
            std::string measure = row.measure;
            if (it != results_.end() && !it->second.label.empty()) measure.append(" (").append(it->second.label).append(")");
            if (it == results_.end() || !it->second.counters.count(row.figure)) {
                std::fprintf(out, "| %s | %s | not run | - | %s |\n", measure.c_str(), row.baseline, goal_text(row).c_str());
                continue;
            }
            const auto& c = it->second.counters;
            double ratio = c.at(row.figure);
            std::string base = row.baseline;
            const bool own_figure = std::strcmp(row.baseline, "-") == 0;  // a figure without a baseline
            if (!own_figure && c.count(row.baseline_figure)) base.append(" ").append(format(c.at(row.baseline_figure), row.unit));
            std::string ours = own_figure ? format(ratio, row.unit)
                               : c.count(row.ours_figure) ? format(c.at(row.ours_figure), row.unit) : "-";
            if (row.goal < 0.0) {
                std::fprintf(out, "| %s | %s | %s | %.2f | - |\n", measure.c_str(), base.c_str(), ours.c_str(), ratio);
                continue;
            }
            const char* verdict = ratio <= row.goal ? "" : " MISSED";
            std::fprintf(out, "| %s | %s | %s | %.2f | <= %.2f%s |\n", measure.c_str(), base.c_str(), ours.c_str(), ratio,
                         row.goal, verdict);
        }
    }

private:
    static std::string goal_text(const Row& row) {
        char text[32];
        std::snprintf(text, sizeof text, "<= %.2f", row.goal);
        return row.goal < 0.0 ? "-" : text;
    }
    static std::string format(double v, const char* unit) {
        char text[64];
        std::snprintf(text, sizeof text, v >= 100.0 ? "%.0f %s" : "%.2f %s", v, unit);
        return text;
    }

    std::map<std::string, Result> results_;
};

bool has_flag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

}  // namespace

}  // namespace marbelo::bench

int main(int argc, char** argv) {
    using namespace marbelo::bench;
    // Medians of several repetitions unless the caller chose otherwise.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!has_flag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    if (!has_flag(argc, argv, "--benchmark_report_aggregates_only")) args.push_back(aggregates);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table(stdout);
    benchmark::Shutdown();
    return 0;
}
