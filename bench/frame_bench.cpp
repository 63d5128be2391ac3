// A drawn frame of the heaviest shipped level at 1280x720 with SDL's software renderer, against
// clearing and copying as many pre-made sprite textures of the same sizes to the same places; and
// the spread of whole frame times (game, drawing, present) over a long run.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_table.h"
#include "front/front_end.h"
#include "level_fixture.h"

namespace marbelo::bench {

namespace {

struct DrawnLevel {
    std::unique_ptr<LevelRun> level;
    std::unique_ptr<FrontEnd> front;

    DrawnLevel() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        level = std::make_unique<LevelRun>(heaviest_level().name);
        if (!level->ok()) return;
        FrontOptions options;
        options.hidden = options.software = true;
        front = std::make_unique<FrontEnd>(*level->game, options);
        if (!front->ok()) front.reset();
    }
    bool ok() const { return front != nullptr; }
};

/// The bare frame: clear, then one pre-made texture copied over each box the game drew, present.
class BareSprites {
public:
    BareSprites(SDL_Renderer* renderer, const std::vector<SDL_FRect>& boxes) : renderer_(renderer) {
        for (const SDL_FRect& box : boxes) {
            SDL_Rect dst{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                         std::max(1, static_cast<int>(std::lround(box.w))), std::max(1, static_cast<int>(std::lround(box.h)))};
            copies_.push_back({texture_of(dst.w, dst.h), dst});
        }
    }
    ~BareSprites() {
        for (auto& [size, texture] : textures_) SDL_DestroyTexture(texture);
    }
    void operator()() {
        SDL_SetRenderDrawColor(renderer_, 38, 43, 56, 255);
        SDL_RenderClear(renderer_);
        for (auto& [texture, dst] : copies_) SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Texture* texture_of(int w, int h) {
        auto& texture = textures_[{w, h}];
        if (texture) return texture;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 60, 255));
        texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        return texture;
    }

    SDL_Renderer* renderer_;
    std::map<std::pair<int, int>, SDL_Texture*> textures_;
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> copies_;
};

void level_frame(benchmark::State& state) {
    DrawnLevel drawn;
    if (!drawn.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = drawn.front->renderer();
    drawn.front->draw();
    BareSprites bare(renderer, drawn.front->drawn_boxes());
    time_pair(state, 20, bare, [&] {
        drawn.front->draw();
        SDL_RenderPresent(renderer);
    });
    state.SetLabel(heaviest_level().name + ", " + std::to_string(drawn.front->drawn_boxes().size()) + " drawn");
}

void frame_spread(benchmark::State& state) {
    constexpr int frames = 10000;
    DrawnLevel drawn;
    if (!drawn.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<double> times(frames);
    double spread = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            auto start = Clock::now();
            drawn.front->step(1.0f / 60.0f);
            times[static_cast<size_t>(i)] = seconds_since(start);
        }
        std::sort(times.begin(), times.end());
        spread = times[frames * 99 / 100] / times[frames / 2];
    }
    report_figure(state, spread);
    state.SetLabel(heaviest_level().name);
}

}  // namespace

BENCHMARK(level_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_spread)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace marbelo::bench
