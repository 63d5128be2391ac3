// A drawn frame of the heaviest shipped level at 1280x720 with SDL's software renderer, against
// one opaque copy of the whole window and copies of pre-made sprite textures of the same sizes to
// the same places as the frame drew over it; and
// the spread of whole frame times (game, drawing, present) over a long run.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_table.h"
#include "front/bench_seam.h"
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
    /// The first box, when it covers the whole window, is copied from an opaque texture without
    /// blending, as a still layer is.
    BareSprites(SDL_Renderer* renderer, const std::vector<SDL_FRect>& boxes, bool opaque_first)
        : BareSprites(renderer, boxes) {
        if (!opaque_first || copies_.empty()) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Rect whole{0, 0, w, h};
        if (copies_.front().second.w != whole.w || copies_.front().second.h != whole.h) return;
        layer_ = SDL_CreateTexture(renderer, SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer)),
                                   SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        copies_.front() = {layer_, whole};
    }
    ~BareSprites() {
        if (layer_) SDL_DestroyTexture(layer_);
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
    SDL_Texture* layer_ = nullptr;
    std::map<std::pair<int, int>, SDL_Texture*> textures_;
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> copies_;
};

/// Drawn after enough frames that what stands still is in the still layer, against one opaque
/// full-window copy (as the layer's) and one copy of a pre-made texture over each box drawn on it.
void level_frame(benchmark::State& state) {
    DrawnLevel drawn;
    if (!drawn.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = drawn.front->renderer();
    FrontBenchSeam::record_drawn_boxes(*drawn.front, true);
    for (int i = 0; i < 30; ++i) drawn.front->draw();
    const std::vector<SDL_FRect> boxes = FrontBenchSeam::drawn_boxes(*drawn.front);
    FrontBenchSeam::record_drawn_boxes(*drawn.front, false);  // the timed frames draw as the game does
    BareSprites bare(renderer, boxes, true);
    time_pair(state, 20, bare, [&] {
        drawn.front->draw();
        SDL_RenderPresent(renderer);
    });
    state.SetLabel(heaviest_level().name + ", " + std::to_string(drawn.front->still_items()) +
                   " items in the still layer, " + std::to_string(boxes.size() - 1) + " drawn over it");
}

/// p99 over median of `times` (sorted in place).
double spread_of(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return times[times.size() * 99 / 100] / times[times.size() / 2];
}

/// The game's whole frames (game, drawing, present), and in turns with them the bare frame of
/// level_frame: the machine's own slow moments (it has some every few milliseconds) land on both
/// alike, so the bare frames' spread shows how much of the game's is the machine's.
void frame_spread(benchmark::State& state) {
    constexpr int frames = 10000;
    DrawnLevel drawn;
    if (!drawn.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = drawn.front->renderer();
    FrontBenchSeam::record_drawn_boxes(*drawn.front, true);
    for (int i = 0; i < 30; ++i) drawn.front->draw();
    const std::vector<SDL_FRect> boxes = FrontBenchSeam::drawn_boxes(*drawn.front);
    FrontBenchSeam::record_drawn_boxes(*drawn.front, false);
    BareSprites bare(renderer, boxes, true);
    std::vector<double> ours(frames), base(frames);
    double spread = 0.0, bare_spread = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            auto start = Clock::now();
            drawn.front->step(1.0f / 60.0f);
            ours[static_cast<size_t>(i)] = seconds_since(start);
            start = Clock::now();
            bare();
            base[static_cast<size_t>(i)] = seconds_since(start);
        }
        spread = spread_of(ours);
        bare_spread = spread_of(base);
    }
    report_figure(state, spread);
    state.counters["bare_spread"] = bare_spread;
    state.SetLabel(heaviest_level().name);
}

}  // namespace

BENCHMARK(level_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_spread)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace marbelo::bench
