#pragma once
// Pictures turned once for each angle they are shown at, for SDL's software renderer: its
// SDL_RenderCopyEx makes a new turned copy on every call (about half a millisecond for a 130-pixel
// propeller), while a copy kept from an earlier frame is one blended blit. Angles are kept in steps
// small enough that a turned edge moves well under a pixel (a degree for pictures up to 180 pixels
// across); an accelerated renderer turns pictures itself and is left to do so. A picture that
// keeps turning has the copies of its next turn made ahead on a worker thread (TurnAhead).
#include <SDL.h>

#include <memory>
#include <tuple>
#include <vector>

#include "front/turn_ahead.h"

namespace marbelo {

/// `source` (ARGB8888, straight alpha) turned clockwise on screen by `degrees` about its centre,
/// mirrored top to bottom first when `flip`, smoothed (bilinear), cut to its visible pixels.
/// `left`, `top`: where the result's corner lies from the picture's centre. `scratch` is working
/// room kept between calls. nullptr if it cannot be made.
SDL_Surface* turned_surface(const SDL_Surface* source, double degrees, bool flip, float& left, float& top,
                            std::vector<float>& scratch);
/// The same from a picture of `w` x `h` pixels already premultiplied and framed as turning reads it
/// ((w + 2) x (h + 2) texels of a, r, g, b). Touches nothing but its arguments: any thread may call it.
SDL_Surface* turned_texels(const float* texels, int w, int h, double degrees, bool flip, float& left, float& top);

class TurnedCopies {
public:
    struct Copy {
        SDL_Texture* texture = nullptr;  // made when first drawn, for a copy turned ahead
        SDL_Surface* ahead = nullptr;    // a copy turned ahead, until it is first drawn
        float left = 0.0f, top = 0.0f;  // the copy's corner from the picture's centre
        int w = 0, h = 0;
        unsigned last_used = 0;
    };
    /// A picture at a size and tint (`picture` only names it) turned by `turn` steps, mirrored or not.
    using Key = std::tuple<const void*, int, int, Uint32, int, bool>;

    explicit TurnedCopies(SDL_Renderer* renderer);
    ~TurnedCopies();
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
    /// Notes that the picture of `key`, the one turned last, had to be turned to `degrees` in this
    /// frame. Met at a new angle two frames in a row, it is taken to keep turning as much each
    /// frame, and the copies of its next angles (up to a turn, two seconds of frames, half the
    /// room for copies) are made ahead on the worker, unless it is busy with another.
    void turning(const Key& key, double degrees);
    /// Whether copies are being turned ahead, or wait to be kept at the next frame.
    bool turning_ahead() const;
    /// Starts a frame: the copies turned ahead since the last are kept; copies not used for a while
    /// may make room for new ones.
    void next_frame();
    size_t size() const { return copies_.size(); }
    long pixels() const { return pixels_; }

private:
    struct Entry {
        Key key;
        Copy copy;
    };
    /// The first angles after `degrees`, turning `delta` a frame, that have no copy.
    void plan_ahead(const Key& key, double degrees, double delta);
    void keep_ahead();
    /// Keeps a copy of `key`, making room for it; false (and nothing kept) if there is none.
    const Copy* keep(const Key& key, const Copy& copy);
    void make_room(long wanted);
    static void free_copy(Copy& copy);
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
    // The angle each turning picture had to be turned to last, and in which frame.
    struct Track {
        Picture picture;
        bool flip;
        double degrees;
        unsigned frame;
    };
    std::vector<Track> tracks_;  // with room for most_tracks
    std::unique_ptr<TurnAhead> ahead_;  // started with the first job
    bool no_worker_ = false;
    std::vector<Key> ahead_keys_;       // the keys of the worker's job, turn by turn
    std::vector<TurnAhead::Turn> planned_;
    std::vector<TurnAhead::Made> taken_;
};

}  // namespace marbelo
