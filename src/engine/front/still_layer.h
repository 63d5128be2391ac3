#pragma once
// What stays the same from frame to frame at the bottom of a level's picture (the floor, the
// backdrop, walls and their shadows, pieces at rest), drawn once into a texture in the window's
// pixel format and copied as one opaque picture each frame. The renderer says what it would
// draw at the bottom of each frame; the layer tells it how much of that it already holds.
#include <SDL.h>

#include <array>
#include <vector>

#include "core/widgets.h"

namespace marbelo {

class StillLayer {
public:
    /// One drawn item as the renderer would draw it: the object, where (its placement in
    /// numbers) and how (its sprite). Two equal marks draw the same pixels.
    struct Mark {
        const void* object = nullptr;
        std::array<float, 16> placement{};
        Sprite sprite;
    };
    /// Whatever is the same for every item of a frame (window size, view, background colour).
    using Frame = std::array<float, 13>;

    explicit StillLayer(SDL_Renderer* renderer);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Whether the renderer can draw into a texture of the window's format (a renderer without
    /// a window, as for a screenshot, draws one frame and gains nothing).
    bool usable() const { return usable_; }
    /// The marks of this frame's bottom items, in drawing order, filled by the renderer
    /// (kept from frame to frame, so that filling them allocates nothing).
    std::vector<Mark>& marks() { return current_; }
    /// After the marks are filled: how many leading items the layer holds as they are now (0:
    /// none), or, with `rebuild` set, how many it wants drawn into it now.
    size_t held(const Frame& frame, bool& rebuild);
    /// Makes the layer's texture the target (the caller draws the held items, then calls finish).
    bool begin_build(int w, int h);
    void finish_build();
    /// Copies the layer over the whole target, without blending.
    void copy(SDL_Renderer* renderer) const;

private:
    static bool same(const Mark& a, const Mark& b);
    size_t common_start(const std::vector<Mark>& a, const std::vector<Mark>& b, size_t limit) const;

    SDL_Renderer* renderer_;
    bool usable_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    Frame frame_{}, last_frame_{};
    std::vector<Mark> current_, last_, held_;
    size_t steady_ = 0;      // the leading items the same as last frame
    int steady_frames_ = 0;  // frames in a row with that many items the same
};

}  // namespace marbelo
