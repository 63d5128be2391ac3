#pragma once
// What stays the same from frame to frame in a level's picture (the floor, the backdrop, walls
// and their shadows, pieces at rest, the canvas's plates, icons and labels that do not change),
// drawn once into a texture in the window's pixel format and copied as one opaque picture each
// frame; what moves is drawn over it. A still item drawn above a moving one in the drawing order
// is held in the layer only while the two do not meet on the screen, so that the picture is the
// same as one drawn whole, pixel for pixel.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/widgets.h"

namespace marbelo {

class StillLayer {
public:
    /// One drawn item as the renderer would draw it: the object, where (its placement in
    /// numbers) and how (its sprite, or for a canvas object a hash of what it shows), and the
    /// window box it can reach. Two equal marks draw the same pixels.
    struct Mark {
        const void* object = nullptr;
        std::array<float, 16> placement{};
        Sprite sprite;
        std::uint64_t look = 0;
        SDL_FRect box{};
        bool can_hold = false;  // neither an effect nor animated
        // Worked out by the layer: frames in a row it was the same, how many it must stand still
        // before the layer takes it (more for one that changed while the layer held it), and
        // how far its box moved since the last frame, in pixels.
        int steady = 0;
        int wait = 0;
        float moved = 0.0f;
    };
    /// Whatever is the same for every item of a frame (window size, view, background colour,
    /// the readable look's contrast and text size).
    using Frame = std::array<float, 15>;

    explicit StillLayer(SDL_Renderer* renderer);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Whether the renderer can draw into a texture of the window's format (a renderer without
    /// a window, as for a screenshot, draws one frame and gains nothing).
    bool usable() const { return usable_; }
    /// The marks of this frame's world items, in drawing order, filled by the renderer (kept
    /// from frame to frame, so that filling them allocates nothing).
    std::vector<Mark>& marks() { return current_; }
    /// After the marks are filled: whether they and the frame are what the last frame drew.
    bool same_as_last(const Frame& frame) const;
    /// After the marks are filled: how many items the layer holds as they are now (0: none; then
    /// the frame is drawn whole), or, with `rebuild` set, how many it wants drawn into it now.
    size_t held(const Frame& frame, bool& rebuild);
    /// Whether item `i` of this frame is in the layer (when held() said the layer holds any).
    bool holds(size_t i) const { return i < holds_.size() && holds_[i]; }
    /// After held(): whether an item of `object` is in the layer (when it said the layer holds any).
    bool held_last(const void* object) const;
    /// Makes the layer's texture the target (the caller draws the held items, then calls finish).
    bool begin_build(int w, int h);
    void finish_build();
    /// Copies the layer over the whole target, without blending.
    void copy(SDL_Renderer* renderer) const;

private:
    static bool same(const Mark& a, const Mark& b);
    bool still_valid(const Frame& frame);
    size_t pick_items();

    SDL_Renderer* renderer_;
    bool usable_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    Frame frame_{}, last_frame_{};
    std::vector<Mark> current_, last_;
    std::vector<Mark> held_;          // as each held item was when the layer was drawn
    std::vector<size_t> held_at_;     // and its place in the frame's items
    std::vector<char> holds_, picks_;
    std::vector<SDL_FRect> drawn_;    // the boxes of items drawn over the layer, so far in a frame
    int frames_since_build_ = 1 << 20;  // the first layer waits only for its items to stand still
    bool copied_last_ = false;          // the last frame copied the layer (holds_ was its items)
};

}  // namespace marbelo
