#include "front/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/math.h"

namespace marbelo {

namespace {

// About 16 MB of turned copies: a propeller's 90 angles take a third of it.
constexpr long most_pixels = 4L << 20;
constexpr size_t most_copies = 2048;
constexpr size_t most_tracks = 16;

/// Fills `texels` with a picture's pixels with alpha multiplied in (a, r, g, b for each), framed
/// by one clear texel on every side, so that smoothing needs no bounds checks and clear texels do
/// not darken an edge.
void premultiply(const SDL_Surface* s, std::vector<float>& texels) {
    const int w = s->w + 2;
    texels.assign(static_cast<size_t>(w * (s->h + 2)) * 4, 0.0f);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        float* out = &texels[(static_cast<size_t>(y + 1) * static_cast<size_t>(w) + 1) * 4];
        for (int x = 0; x < s->w; ++x, out += 4) {
            Uint32 p = row[x];
            float a = static_cast<float>(p >> 24) / 255.0f;
            out[0] = a;
            out[1] = static_cast<float>(p >> 16 & 0xff) * a;
            out[2] = static_cast<float>(p >> 8 & 0xff) * a;
            out[3] = static_cast<float>(p & 0xff) * a;
        }
    }
}

/// A, r, g, b of one texel in one vector.
using Texel = float __attribute__((vector_size(16)));

Texel texel(const float* at) {
    Texel t;
    std::memcpy(&t, at, sizeof t);
    return t;
}

/// A premultiplied picture of `w` x `h` pixels, its framed texels in `texels`.
struct Premultiplied {
    int w, h;  // with the frame
    const float* texels;

    /// Bilinear sample at (x, y) in the picture's pixels (texel centres at +0.5); 0 outside.
    Uint32 sample(float x, float y) const {
        x += 0.5f;  // into the framed texels, centres on whole numbers
        y += 0.5f;
        if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(w - 1) && y < static_cast<float>(h - 1))) return 0;
        int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const float* t0 = &texels[(static_cast<size_t>(y0) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4];
        const float* t1 = t0 + static_cast<size_t>(w) * 4;
        float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        // The four channels at once: each lane does what one channel alone would, bit for bit.
        Texel m = texel(t0) * w00 + texel(t0 + 4) * w10 + texel(t1) * w01 + texel(t1 + 4) * w11;
        if (m[0] <= 0.5f / 255.0f) return 0;
        float k = 1.0f / m[0];
        Texel v = m * k + 0.5f;
        auto channel = [](float c) { return static_cast<Uint32>(std::min(c, 255.0f)); };
        auto alpha = static_cast<Uint32>(std::min(m[0] * 255.0f + 0.5f, 255.0f));
        return alpha << 24 | channel(v[1]) << 16 | channel(v[2]) << 8 | channel(v[3]);
    }
};

/// `picture` (`w` x `h` pixels) turned and cut as turned_surface describes.
SDL_Surface* turned(const Premultiplied& picture, double degrees, bool flip, float& left, float& top) {
    double a = degrees * pi_double / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    const float w = static_cast<float>(picture.w - 2), h = static_cast<float>(picture.h - 2);
    // The turned box, a pixel wider on each side for the smoothed edge.
    int bw = static_cast<int>(std::ceil(w * std::fabs(c) + h * std::fabs(s))) + 2;
    int bh = static_cast<int>(std::ceil(w * std::fabs(s) + h * std::fabs(c))) + 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    int x0 = bw, y0 = bh, x1 = -1, y1 = -1;  // the visible pixels
    for (int y = 0; y < bh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        float dy = static_cast<float>(y) + 0.5f - static_cast<float>(bh) * 0.5f;
        for (int x = 0; x < bw; ++x) {
            float dx = static_cast<float>(x) + 0.5f - static_cast<float>(bw) * 0.5f;
            // Back from the screen (turned clockwise, y down) to the picture.
            float px = dx * c + dy * s, py = -dx * s + dy * c;
            if (flip) py = -py;
            row[x] = picture.sample(px + w * 0.5f, py + h * 0.5f);
            if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;  // nothing visible: keep one clear pixel
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (cut) {
        SDL_Rect from{x0, y0, cut->w, cut->h};
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(out, &from, cut, nullptr);
    }
    SDL_FreeSurface(out);
    left = static_cast<float>(x0) - static_cast<float>(bw) * 0.5f;
    top = static_cast<float>(y0) - static_cast<float>(bh) * 0.5f;
    return cut;
}

}  // namespace

SDL_Surface* turned_surface(const SDL_Surface* source, double degrees, bool flip, float& left, float& top,
                            std::vector<float>& scratch) {
    premultiply(source, scratch);
    return turned(Premultiplied{source->w + 2, source->h + 2, scratch.data()}, degrees, flip, left, top);
}

SDL_Surface* turned_texels(const float* texels, int w, int h, double degrees, bool flip, float& left, float& top) {
    return turned(Premultiplied{w + 2, h + 2, texels}, degrees, flip, left, top);
}

TurnedCopies::TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    active_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!active_) return;
    copies_.reserve(most_copies);
    tracks_.reserve(most_tracks);
    ahead_keys_.reserve(TurnAhead::most_turns);
    planned_.reserve(TurnAhead::most_turns);
    taken_.reserve(TurnAhead::most_turns);
}

TurnedCopies::~TurnedCopies() {
    ahead_.reset();  // the worker stops before the copies go
    clear();
}

double TurnedCopies::step(int w, int h) {
    // Half a step at the corner moves it under 0.8 pixel: a degree up to 180 pixels across.
    double corner = 0.5 * std::hypot(static_cast<double>(w), static_cast<double>(h));
    return std::clamp(128.0 / std::max(corner, 1.0), 0.125, 1.0);
}

TurnedCopies::Key TurnedCopies::key(const void* picture, int w, int h, Uint32 tint, double degrees, bool flip) {
    double turns = std::remainder(degrees, 360.0) / step(w, h);
    return {picture, w, h, tint, static_cast<int>(std::lround(turns)), flip};
}

namespace {
template <class Entries, class Key>
auto place_of(Entries& entries, const Key& key) {
    return std::lower_bound(entries.begin(), entries.end(), key, [](const auto& e, const Key& k) { return e.key < k; });
}
}  // namespace

const TurnedCopies::Copy* TurnedCopies::find(const Key& key) {
    auto it = place_of(copies_, key);
    if (it == copies_.end() || it->key != key) return nullptr;
    Copy& copy = it->copy;
    if (!copy.texture) {  // turned ahead and drawn for the first time
        copy.texture = SDL_CreateTextureFromSurface(renderer_, copy.ahead);
        SDL_FreeSurface(copy.ahead);
        copy.ahead = nullptr;
        if (!copy.texture) {
            pixels_ -= static_cast<long>(copy.w) * copy.h;
            copies_.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    }
    copy.last_used = frame_;
    return &copy;
}

bool TurnedCopies::holds_picture(const Key& key) const {
    return held_ && held_picture_ == Picture{std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)};
}

const TurnedCopies::Copy* TurnedCopies::make(const Key& key, const SDL_Surface* source) {
    if (!holds_picture(key)) {
        if (!source) return nullptr;
        held_ = false;  // until the new picture's pixels are all in
        premultiply(source, texels_);
        held_picture_ = {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)};
        held_w_ = source->w;
        held_h_ = source->h;
        held_ = true;
    }
    double degrees = std::get<4>(key) * step(std::get<1>(key), std::get<2>(key));
    Copy copy;
    SDL_Surface* surface = turned(Premultiplied{held_w_ + 2, held_h_ + 2, texels_.data()}, degrees, std::get<5>(key),
                                  copy.left, copy.top);
    if (!surface) return nullptr;
    copy.w = surface->w;
    copy.h = surface->h;
    copy.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!copy.texture) return nullptr;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    copy.last_used = frame_;
    if (auto it = place_of(copies_, key); it != copies_.end() && it->key == key) {  // made again
        pixels_ -= static_cast<long>(it->copy.w) * it->copy.h;
        free_copy(it->copy);
        copies_.erase(it);
    }
    const Copy* kept = keep(key, copy);
    if (!kept) SDL_DestroyTexture(copy.texture);  // all in use this frame: drawn, not kept
    return kept;
}

const TurnedCopies::Copy* TurnedCopies::keep(const Key& key, const Copy& copy) {
    make_room(static_cast<long>(copy.w) * copy.h);
    if (copies_.size() >= most_copies) return nullptr;
    pixels_ += static_cast<long>(copy.w) * copy.h;
    return &copies_.insert(place_of(copies_, key), Entry{key, copy})->copy;
}

void TurnedCopies::turning(const Key& key, double degrees) {
    if (!active_ || !holds_picture(key)) return;
    const Picture picture{std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)};
    const bool flip = std::get<5>(key);
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const Track& t) { return t.picture == picture && t.flip == flip; });
    bool in_a_row = track != tracks_.end() && track->frame + 1 == frame_;
    double delta = track != tracks_.end() ? std::remainder(degrees - track->degrees, 360.0) : 0.0;
    if (track == tracks_.end()) {
        // The picture met longest ago gives its place to a new one.
        track = tracks_.size() < most_tracks ? tracks_.insert(tracks_.end(), Track{})
                                             : std::min_element(tracks_.begin(), tracks_.end(), [](const Track& a, const Track& b) {
                                                   return a.frame < b.frame;
                                               });
    }
    *track = Track{picture, flip, degrees, frame_};
    if (in_a_row && std::fabs(delta) >= 0.5 * step(std::get<1>(key), std::get<2>(key))) plan_ahead(key, degrees, delta);
}

void TurnedCopies::plan_ahead(const Key& now, double degrees, double delta) {
    if (no_worker_ || (ahead_ && ahead_->busy())) return;
    const auto& [picture, w, h, tint, turn, flip] = now;
    ahead_keys_.clear();
    planned_.clear();
    // The angles of the frames to come, until a whole turn or the most a job holds.
    const int frames = static_cast<int>(std::min(360.0 / std::fabs(delta), static_cast<double>(TurnAhead::most_turns)));
    for (int k = 1; k <= frames; ++k) {
        Key next = key(picture, w, h, tint, degrees + delta * k, flip);
        if (!ahead_keys_.empty() && ahead_keys_.back() == next) continue;  // less than a step a frame
        if (auto it = place_of(copies_, next); it != copies_.end() && it->key == next) continue;
        ahead_keys_.push_back(next);
        planned_.push_back({std::get<4>(next) * step(w, h), flip});
    }
    if (planned_.empty()) return;
    if (!ahead_) {
        try {
            ahead_ = std::make_unique<TurnAhead>();
        } catch (const std::system_error&) {  // no thread to be had: every copy is turned when needed
            no_worker_ = true;
            return;
        }
    }
    ahead_->start(texels_, held_w_, held_h_, planned_, most_pixels / 2);
}

bool TurnedCopies::turning_ahead() const { return ahead_ && ahead_->busy(); }

void TurnedCopies::next_frame() {
    ++frame_;
    if (ahead_) keep_ahead();
}

void TurnedCopies::keep_ahead() {
    ahead_->take(taken_);
    for (const TurnAhead::Made& made : taken_) {
        const Key& k = ahead_keys_[made.turn];
        Copy copy;
        copy.ahead = made.surface;
        copy.left = made.left;
        copy.top = made.top;
        copy.w = made.surface->w;
        copy.h = made.surface->h;
        copy.last_used = frame_ - 1;  // as if last drawn a frame ago: none of this frame's gives way to it
        auto it = place_of(copies_, k);
        bool turned_here = it != copies_.end() && it->key == k;  // needed before the worker got to it
        if (turned_here || !keep(k, copy)) SDL_FreeSurface(made.surface);
    }
    taken_.clear();
}

void TurnedCopies::make_room(long wanted) {
    // The copies unused longest go first; those of this frame stay.
    while (pixels_ + wanted > most_pixels || copies_.size() >= most_copies) {
        auto oldest = copies_.end();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->copy.last_used != frame_ && (oldest == copies_.end() || it->copy.last_used < oldest->copy.last_used))
                oldest = it;
        if (oldest == copies_.end()) return;
        pixels_ -= static_cast<long>(oldest->copy.w) * oldest->copy.h;
        free_copy(oldest->copy);
        copies_.erase(oldest);
    }
}

void TurnedCopies::free_copy(Copy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    SDL_FreeSurface(copy.ahead);
    copy = Copy{};
}

void TurnedCopies::clear() {
    for (auto& e : copies_) free_copy(e.copy);
    copies_.clear();
    pixels_ = 0;
}

}  // namespace marbelo
