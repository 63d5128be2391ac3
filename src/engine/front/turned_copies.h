#pragma once
// Pictures turned once for each angle they are shown at, for SDL's software renderer: its
// SDL_RenderCopyEx makes a new turned copy on every call (about half a millisecond for a 130-pixel
// propeller), while a copy kept from an earlier frame is one blended blit. Angles are kept in steps
// small enough that a turned edge moves well under a pixel (a degree for pictures up to 180 pixels
// across); an accelerated renderer turns pictures itself and is left to do so.
#include <SDL.h>

#include <tuple>
#include <vector>

namespace marbelo {

/// `source` (ARGB8888, straight alpha) turned clockwise on screen by `degrees` about its centre,
/// mirrored top to bottom first when `flip`, smoothed (bilinear), cut to its visible pixels.
/// `left`, `top`: where the result's corner lies from the picture's centre. `scratch` is working
/// room kept between calls. nullptr if it cannot be made.
SDL_Surface* turned_surface(const SDL_Surface* source, double degrees, bool flip, float& left, float& top,
                            std::vector<float>& scratch);

class TurnedCopies {
public:
    struct Copy {
        SDL_Texture* texture = nullptr;
        float left = 0.0f, top = 0.0f;  // the copy's corner from the picture's centre
        int w = 0, h = 0;
        unsigned last_used = 0;
    };
    /// A picture at a size and tint (`picture` only names it) turned by `turn` steps, mirrored or not.
    using Key = std::tuple<const void*, int, int, Uint32, int, bool>;

    explicit TurnedCopies(SDL_Renderer* renderer);
    ~TurnedCopies() { clear(); }
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    /// Whether turned copies are kept at all (only for the software renderer).
    bool active() const { return active_; }
    /// The step a picture of `w` x `h` pixels turns in, in degrees.
    static double step(int w, int h);
    /// The key of `picture` drawn `w` x `h` in `tint`, turned by about `degrees`.
    static Key key(const void* picture, int w, int h, Uint32 tint, double degrees, bool flip);
    /// The kept copy for `key`, or nullptr. Valid until the next `make`.
    const Copy* find(const Key& key);
    /// Whether the picture of `key` (at its size and tint) is the one turned last: a picture that
    /// keeps turning meets a new angle frame after frame, and its pixels are read only once.
    bool holds_picture(const Key& key) const;
    /// Turns the picture by `key`'s angle and keeps it. `source` (the picture at its size and tint)
    /// is read only when !holds_picture(key), and may then be nullptr. Once a picture as large has
    /// been turned, this calls no operator new (SDL allocates the copy).
    const Copy* make(const Key& key, const SDL_Surface* source);
    /// Starts a frame: copies not used for a while may make room for new ones.
    void next_frame() { ++frame_; }
    size_t size() const { return copies_.size(); }
    long pixels() const { return pixels_; }

private:
    struct Entry {
        Key key;
        Copy copy;
    };
    void make_room(long wanted);
    void clear();

    SDL_Renderer* renderer_;
    bool active_ = false;
    std::vector<Entry> copies_;  // sorted by key, with room for the most kept from the start
    // The picture turned last (named by its key without the angle), its pixels premultiplied and
    // framed as turning reads them. A picture's name is its texture, which lives as long as the
    // renderer.
    using Picture = std::tuple<const void*, int, int, Uint32>;
    Picture held_picture_;
    bool held_ = false;
    int held_w_ = 0, held_h_ = 0;
    std::vector<float> texels_;
    long pixels_ = 0;
    unsigned frame_ = 1;
};

}  // namespace marbelo
