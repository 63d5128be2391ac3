#include "engine/front/still_layer.h"

#include <algorithm>
#include <utility>

namespace marbelo {

namespace {

// A layer is drawn once the same items have stood still this many frames in a row: a piece that
// moves now and then is not drawn into a new layer each time it moves.
constexpr int frames_before_building = 8;
// Below this many items (the floor alone, say) one layer costs about what it saves.
constexpr size_t fewest_items = 2;

bool same_color(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool same_points(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; });
}

}  // namespace

StillLayer::StillLayer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    if (!window || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return;
    format_ = SDL_GetWindowPixelFormat(window);
    usable_ = format_ != SDL_PIXELFORMAT_UNKNOWN;
}

StillLayer::~StillLayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool StillLayer::same(const Mark& a, const Mark& b) {
    const Sprite &s = a.sprite, &t = b.sprite;
    return a.object == b.object && a.placement == b.placement && s.enabled == t.enabled && s.shape == t.shape &&
           s.size.x == t.size.x && s.size.y == t.size.y && same_color(s.color, t.color) &&
           s.sorting_order == t.sorting_order && s.image == t.image && same_points(s.points, t.points);
}

size_t StillLayer::common_start(const std::vector<Mark>& a, const std::vector<Mark>& b, size_t limit) const {
    size_t n = std::min({a.size(), b.size(), limit});
    size_t i = 0;
    while (i < n && same(a[i], b[i])) ++i;
    return i;
}

size_t StillLayer::held(const Frame& frame, bool& rebuild) {
    rebuild = false;
    if (!usable_) return 0;
    // How long the bottom of the picture has stood still.
    size_t steady = frame == last_frame_ ? common_start(current_, last_, current_.size()) : 0;
    steady_frames_ = steady == steady_ && steady >= fewest_items ? steady_frames_ + 1 : 0;
    steady_ = steady;
    last_frame_ = frame;
    // The marks of this frame become last frame's; both keep their room.
    std::swap(current_, last_);
    size_t holds = texture_ && frame == frame_ && common_start(last_, held_, held_.size()) == held_.size() ? held_.size() : 0;
    if (steady_frames_ >= frames_before_building && steady_ > holds) {
        rebuild = true;
        frame_ = frame;
        held_.assign(last_.begin(), last_.begin() + static_cast<std::ptrdiff_t>(steady_));
        return steady_;
    }
    return holds;
}

bool StillLayer::begin_build(int w, int h) {
    if (!texture_ || w != w_ || h != h_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
        w_ = w;
        h_ = h;
        if (!texture_) {
            usable_ = false;  // no room for a layer: every frame is drawn whole, as without one
            held_.clear();
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) {
        usable_ = false;
        held_.clear();
        return false;
    }
    return true;
}

void StillLayer::finish_build() { SDL_SetRenderTarget(renderer_, nullptr); }

void StillLayer::copy(SDL_Renderer* renderer) const {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
}

}  // namespace marbelo
