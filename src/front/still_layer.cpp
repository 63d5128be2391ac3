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

// All that moves keeps to a box this share of the window at most, for the layer to hold what lies
// above it: each frame draws that box again from the lower layer up, which costs more than
// keeping those items out of the layer once the box grows much past a marble's (Level_20's three
// menaces and their enemies, a quarter of the window apart, drew a frame in 205 us that way
// against 180 us).
constexpr float largest_region_share = 1.0f / 16.0f;

bool small_in(const SDL_FRect& box, const StillLayer::Frame& frame) {
    return box.w * box.h <= largest_region_share * frame[0] * frame[1];
}

/// `into` grown to take in `box` too (`any`: whether it holds anything yet).
void take_in(SDL_FRect& into, bool& any, const SDL_FRect& box) {
    if (!any) {
        into = box;
        any = true;
        return;
    }
    const float right = std::max(into.x + into.w, box.x + box.w), bottom = std::max(into.y + into.h, box.y + box.h);
    into.x = std::min(into.x, box.x);
    into.y = std::min(into.y, box.y);
    into.w = right - into.x;
    into.h = bottom - into.y;
}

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
    if (lower_) SDL_DestroyTexture(lower_);
}

bool StillLayer::same(const Mark& a, const Mark& b) {
    const Sprite &s = a.sprite, &t = b.sprite;
    return a.object == b.object && a.placement == b.placement && a.look == b.look && a.can_hold == b.can_hold &&
           s.enabled == t.enabled &&
           s.shape == t.shape && s.size.x == t.size.x && s.size.y == t.size.y && same_color(s.color, t.color) &&
           s.sorting_order == t.sorting_order && s.image == t.image && same_points(s.points, t.points);
}

// The layer stands for its items while each is where and as it was drawn, and no item drawn
// over the layer comes before one of them in the order and meets it on the screen; or, for a
// layer drawn in two, while all that moves keeps to a small box, drawn again each frame.
bool StillLayer::still_valid(const Frame& frame) {
    region_on_ = false;
    if (!texture_ || held_.empty() || frame != frame_) return false;
    for (size_t k = 0; k < held_.size(); ++k)
        if (held_at_[k] >= current_.size() || !same(current_[held_at_[k]], held_[k])) return false;
    return find_region(frame);
}

bool StillLayer::find_region(const Frame& frame) {
    region_on_ = false;
    drawn_.clear();
    bool over = false, any = false;
    SDL_FRect moving{};
    for (size_t i = 0; i < current_.size(); ++i) {
        if (!holds_[i]) {
            drawn_.push_back(current_[i].box);
            take_in(moving, any, current_[i].box);
        } else if (!over && meets_any(current_[i].box, drawn_, 0.0f)) {
            over = true;
        }
    }
    if (!over) return true;
    if (!two_ || !small_in(moving, frame)) return false;
    // Whole pixels over every pixel a moving item can reach, inside the window.
    const int x0 = static_cast<int>(std::floor(std::max(moving.x, 0.0f)));
    const int y0 = static_cast<int>(std::floor(std::max(moving.y, 0.0f)));
    const int x1 = static_cast<int>(std::ceil(std::min(moving.x + moving.w, frame[0])));
    const int y1 = static_cast<int>(std::ceil(std::min(moving.y + moving.h, frame[1])));
    region_ = {x0, y0, x1 - x0, y1 - y0};
    region_on_ = region_.w > 0 && region_.h > 0;
    return true;
}

// Where all that moves keeps to a small box and a still item above one of them meets it: every
// still item, the layer drawn in two.
bool StillLayer::pick_all_still(const Frame& frame, size_t& n) {
    bool any = false;
    SDL_FRect moving{};
    size_t first_moving = current_.size();
    for (size_t i = 0; i < current_.size(); ++i) {
        const Mark& m = current_[i];
        if (m.can_hold && m.steady >= m.wait) continue;
        take_in(moving, any, grown(m.box, room_of(m.moved)));
        first_moving = std::min(first_moving, i);
    }
    if (!any || !small_in(moving, frame)) return false;
    picks_.assign(current_.size(), 0);
    n = 0;
    bool over = false;
    for (size_t i = 0; i < current_.size(); ++i) {
        const Mark& m = current_[i];
        const bool still = m.can_hold && m.steady >= m.wait;
        picks_[i] = still;
        n += still;
        over = over || (still && i > first_moving && meet(m.box, moving, 0.0f));
    }
    // With nothing above what moves meeting it, the usual choice holds as many, in one layer.
    if (!over) return false;
    picked_two_ = true;
    picked_split_ = first_moving;
    return true;
}

// The items that stood still long enough and that nothing drawn before them comes near.
size_t StillLayer::pick_items(const Frame& frame) {
    picked_two_ = false;
    size_t n = 0;
    if (pick_all_still(frame, n)) return n;
    n = 0;
    picks_.assign(current_.size(), 0);
    drawn_.clear();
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
        size_t picked = pick_items(frame);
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
            two_ = picked_two_;
            split_ = picked_split_;
            result = picked;
            find_region(frame);  // the new layer's, for this frame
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

bool StillLayer::begin_build(int w, int h, bool lower) {
    SDL_Texture*& texture = lower ? lower_ : texture_;
    int &tw = lower ? lower_w_ : w_, &th = lower ? lower_h_ : h_;
    if (!texture || w != tw || h != th) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
        tw = w;
        th = h;
        if (!texture) {
            usable_ = false;  // no room for a layer: every frame is drawn whole, as without one
            held_.clear();
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        usable_ = false;
        held_.clear();
        return false;
    }
    return true;
}

void StillLayer::finish_build() { SDL_SetRenderTarget(renderer_, nullptr); }

void StillLayer::copy(SDL_Renderer* renderer, const SDL_Rect* box) const {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture_, box, box);
}

void StillLayer::copy_lower(SDL_Renderer* renderer, const SDL_Rect& box) const {
    SDL_RenderCopy(renderer, lower_, &box, &box);
}

}  // namespace marbelo
