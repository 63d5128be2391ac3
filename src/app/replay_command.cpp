// `marbelo replay FILE`: plays a recorded run headless in its level, from the store it was
// recorded with, and prints what it ended on. Exit 0 when it ended bit for bit as recorded,
// 1 when the file is refused or the run went another way, 2 on a wrong command line.
#include <cstdio>
#include <iostream>

#include "app/commands.h"
#include "app/headless_game.h"
#include "replay/replay_desk.h"

namespace marbelo {

namespace {

constexpr float frame_seconds = 1.0f / 60.0f;

void print_end(const PlaybackEnd& end) {
    const RunResult& r = end.got;
    std::printf("level %d: %s, %d stars, %.4f s, %d points, ball at [%.6g, %.6g], %s\n", end.recorded.level,
                r.score != 0 || r.stars != 0 ? "won" : "not won", r.stars, static_cast<double>(r.time), r.score,
                static_cast<double>(end.ball.x), static_cast<double>(end.ball.y),
                end.same ? "as recorded" : "NOT as recorded");
    if (!end.same) {
        const RunResult& w = end.recorded.result;
        std::printf("recorded: %d stars, %.4f s, %d points, ball at [%.6g, %.6g]\n", w.stars, static_cast<double>(w.time),
                    w.score, static_cast<double>(end.recorded.end_ball.x), static_cast<double>(end.recorded.end_ball.y));
    }
}

}  // namespace

int run_replay_command(const CommandLine& cl) {
    if (cl.run_file.empty()) {
        std::cerr << "usage: marbelo replay FILE [--data DIR]\n";
        return 2;
    }
    auto list = load_build_list(cl);
    if (!list) return 2;
    HeadlessGame headless(std::move(*list));
    Game& game = headless.game;
    ReplayDesk runs(game, headless.store, {});
    RunReading reading = runs.read_run(cl.run_file);
    if (!reading.run) {
        std::cout << cl.run_file << ": refused: " << refusal_reason(reading.refusal, false) << '\n';
        return 1;
    }
    size_t frames = reading.run->frames.size();
    runs.watch(std::move(*reading.run));
    for (size_t i = 0; i < frames + 2 && !runs.last_playback(); ++i) game.frame(frame_seconds);
    if (!runs.last_playback()) {
        std::cout << cl.run_file << ": the level did not open\n";
        for (const std::string& line : headless.app.log_lines) std::cout << "  " << line << '\n';
        return 1;
    }
    print_end(*runs.last_playback());
    return runs.last_playback()->same ? 0 : 1;
}

}  // namespace marbelo
