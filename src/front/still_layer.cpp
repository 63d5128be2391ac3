#include "front/still_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace marbelo {

namespace {

// An item goes into the layer once it has stood still this many frames in a row: a piece that
// moves now and then is not drawn into a new layer each time it moves.
constexpr int frames_before_holding = 8;
// Each time an item changes while the layer holds it (a timer's text that changes every second,
// a piece that moves now and then), it waits twice as long before the layer takes it again, up
// to this many frames: the layer is not drawn again every time it changes.
constexpr int longest_wait = 240;
// A layer is drawn again at most this often: a ball rolling along a wall drawn above it would
// otherwise have the layer drawn again every few frames.
constexpr int frames_between_builds = 8;
// Fewer items than this (the floor alone, say) in a layer save about what the layer costs.
constexpr size_t fewest_items = 2;
// When choosing what to hold, an item drawn over the layer that moves counts as larger on every
// side by as far as it would go in twice the frames between two layers at this frame's pace (a
// little at least, at most `room_to_move` pixels), so that a still piece it is about to reach is
// not held for a frame or two; a ball creeping along a wall keeps only what is near it out of the
// layer. One that stands still (drawn over the layer because it lies over a moving one) counts as
// it is.
constexpr float room_to_move = 24.0f;
constexpr float least_room = 2.0f;

float room_of(float moved) {
    return std::clamp(least_room + 2.0f * static_cast<float>(frames_between_builds) * moved, least_room, room_to_move);
}

bool same_color(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool same_points(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; });
}

bool meet(const SDL_FRect& a, const SDL_FRect& b, float room) {
    return a.x - room < b.x + b.w && b.x - room < a.x + a.w && a.y - room < b.y + b.h && b.y - room < a.y + a.h;
}

bool meets_any(const SDL_FRect& box, const std::vector<SDL_FRect>& boxes, float room) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const SDL_FRect& b) { return meet(box, b, room); });
}

SDL_FRect grown(const SDL_FRect& b, float by) { return {b.x - by, b.y - by, b.w + 2.0f * by, b.h + 2.0f * by}; }

/// How far an item's box moved from one frame to the next, in pixels (its edges' largest step).
float step_between(const SDL_FRect& a, const SDL_FRect& b) {
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.x + a.w - b.x - b.w),
                     std::fabs(a.y + a.h - b.y - b.h)});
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
    return a.object == b.object && a.placement == b.placement && a.look == b.look && a.can_hold == b.can_hold &&
           s.enabled == t.enabled &&
           s.shape == t.shape && s.size.x == t.size.x && s.size.y == t.size.y && same_color(s.color, t.color) &&
           s.sorting_order == t.sorting_order && s.image == t.image && same_points(s.points, t.points);
}

// The layer stands for its items while each is where and as it was drawn, and no item drawn
// over the layer comes before one of them in the order and meets it on the screen.
bool StillLayer::still_valid(const Frame& frame) {
    if (!texture_ || held_.empty() || frame != frame_) return false;
    for (size_t k = 0; k < held_.size(); ++k)
        if (held_at_[k] >= current_.size() || !same(current_[held_at_[k]], held_[k])) return false;
    drawn_.clear();
    for (size_t i = 0; i < current_.size(); ++i) {
        if (!holds_[i]) drawn_.push_back(current_[i].box);
        else if (meets_any(current_[i].box, drawn_, 0.0f)) return false;
    }
    return true;
}

// The items that stood still long enough and that nothing drawn before them comes near.
size_t StillLayer::pick_items() {
    picks_.assign(current_.size(), 0);
    drawn_.clear();
    size_t n = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        const Mark& m = current_[i];
        const bool still = m.can_hold && m.steady >= m.wait;
        const bool pick = still && !meets_any(m.box, drawn_, 0.0f);
        if (pick) ++n;
        else if (still) drawn_.push_back(m.box);
        else drawn_.push_back(grown(m.box, room_of(m.moved)));
        picks_[i] = pick;
    }
    return n;
}

bool StillLayer::same_as_last(const Frame& frame) const {
    if (frame != last_frame_ || current_.size() != last_.size()) return false;
    for (size_t i = 0; i < current_.size(); ++i)
        if (!same(current_[i], last_[i])) return false;
    return true;
}

size_t StillLayer::held(const Frame& frame, bool& rebuild) {
    rebuild = false;
    if (!usable_) {
        // No layer, but the marks still say what was drawn, for same_as_last().
        last_frame_ = frame;
        std::swap(current_, last_);
        return 0;
    }
    for (size_t i = 0; i < current_.size(); ++i) {
        Mark& m = current_[i];
        const bool known = i < last_.size() && last_[i].object == m.object;
        const bool unchanged = frame == last_frame_ && i < last_.size() && same(m, last_[i]);
        m.steady = unchanged ? last_[i].steady + 1 : 0;
        m.wait = known ? last_[i].wait : frames_before_holding;
        m.moved = known && frame == last_frame_ ? step_between(m.box, last_[i].box) : room_to_move;
        const bool was_held = copied_last_ && i < holds_.size() && holds_[i];
        if (!unchanged && was_held && frame == last_frame_) m.wait = std::min(2 * m.wait, longest_wait);
    }
    last_frame_ = frame;
    holds_.resize(current_.size(), 0);
    bool valid = still_valid(frame);
    ++frames_since_build_;
    size_t result = valid ? held_.size() : 0;
    if (frames_since_build_ >= frames_between_builds) {
        size_t picked = pick_items();
        if (picked >= fewest_items && picked > result) {
            rebuild = true;
            frames_since_build_ = 0;
            frame_ = frame;
            std::swap(holds_, picks_);
            // Assigned in place: the marks' sprites keep their room.
            held_.resize(picked);
            held_at_.clear();
            for (size_t i = 0; i < current_.size(); ++i)
                if (holds_[i]) {
                    held_[held_at_.size()] = current_[i];
                    held_at_.push_back(i);
                }
            result = picked;
        }
    }
    // The marks of this frame become last frame's; both keep their room.
    std::swap(current_, last_);
    copied_last_ = result > 0;
    return result;
}

bool StillLayer::held_last(const void* object) const {
    // held() made this frame's marks the last frame's.
    for (size_t i = 0; i < last_.size() && i < holds_.size(); ++i)
        if (holds_[i] && last_[i].object == object) return true;
    return false;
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
