// The processor time a second of a menu at rest takes (the level list: 60 frames a second, the
// software renderer, frames paced as the game paces them), against a bare SDL loop at the same
// rate that takes its events, clears and presents each frame; and the same of the main menu,
// whose marble turns beside the title, so that it is never at rest.
#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench_table.h"
#include "front/front_end.h"
#include "level_fixture.h"

namespace marbelo::bench {

namespace {

constexpr int rate = 60;
constexpr int frames_per_turn = 30;  // half a second of each, in turns

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The bare loop: a hidden window of the same size with SDL's software renderer.
class BareLoop {
public:
    BareLoop() {
        window_ = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~BareLoop() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ok() const { return renderer_ != nullptr; }
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer_, 38, 43, 56, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

/// A frame every 1/60 s from the first: sleeps to each frame's time.
template <class Frame>
double cpu_of_paced(Frame&& frame) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 period = static_cast<Uint64>(frequency / rate);
    const double start = cpu_seconds();
    Uint64 due = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames_per_turn; ++i) {
        frame();
        due += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (due > now) SDL_Delay(static_cast<Uint32>(static_cast<double>(due - now) / frequency * 1000.0));
    }
    return cpu_seconds() - start;
}

void run_menu(benchmark::State& state, const std::string& scene) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LevelRun menu(scene);
    if (!menu.ok()) {
        state.SkipWithError("cannot open the menu");
        return;
    }
    FrontOptions options;
    options.hidden = options.software = true;
    FrontEnd front(*menu.game, options);
    BareLoop bare;
    if (!front.ok() || !bare.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (int i = 0; i < 60; ++i) front.step(1.0f / rate);  // a second: the menu comes to rest
    // Both loops keep the same schedule of waits (the game's own loop paces with FramePacer the
    // same way), so the figure is the work of the frames, not the way the wait is made.
    double ours = 0.0, base = 0.0, turns = 0.0;
    bool ours_first = false;
    for (auto _ : state) {
        auto our_turn = [&] {
            return cpu_of_paced([&] { front.step(1.0f / rate); });
        };
        auto bare_turn = [&] { return cpu_of_paced([&] { bare.frame(); }); };
        if (ours_first) {
            ours += our_turn();
            base += bare_turn();
        } else {
            base += bare_turn();
            ours += our_turn();
        }
        ours_first = !ours_first;
        turns += 1.0;
    }
    if (turns == 0.0 || base <= 0.0) return;
    const double seconds_of_each = turns * frames_per_turn / rate;
    state.counters["baseline"] = base / seconds_of_each * 1e3;  // ms of processor a second
    state.counters["ours"] = ours / seconds_of_each * 1e3;
    state.counters["ratio"] = ours / base;
    state.counters["core_percent"] = ours / seconds_of_each * 100.0;
    state.SetLabel(scene);
}

void rest_cpu(benchmark::State& state) { run_menu(state, "Level_Scene"); }
void main_menu_cpu(benchmark::State& state) { run_menu(state, "Main_Menu"); }

}  // namespace

BENCHMARK(rest_cpu)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(main_menu_cpu)->Iterations(4)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace marbelo::bench
