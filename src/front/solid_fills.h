#pragma once
// Opaque boxes and pictures in the form SDL's software renderer copies fastest. Its rectangle fill
// writes past the cache a row at a time, which makes a tall narrow box (a wall) cost as much as a
// picture the size of the screen; a copy of a texture in the window's own pixel format is a plain
// memory copy. Accelerated renderers draw fills as they are.
#include <SDL.h>

#include <map>

namespace marbelo {

/// The texture format an opaque picture copies fastest in: the window's, when the renderer
/// takes it, else ARGB8888.
Uint32 opaque_texture_format(SDL_Renderer* renderer);

/// A texture of an opaque surface (alpha ignored) in `opaque_texture_format`, drawn without
/// blending; nullptr when SDL cannot make it.
SDL_Texture* opaque_texture(SDL_Renderer* renderer, SDL_Surface* surface);

class SolidFills {
public:
    explicit SolidFills(SDL_Renderer* renderer);
    ~SolidFills() { clear(); }
    SolidFills(const SolidFills&) = delete;
    SolidFills& operator=(const SolidFills&) = delete;

    /// Draws `box` in the opaque colour `c` by copying tiles of a texture of that colour, covering
    /// the pixels SDL's own fill of `box` would; false (nothing drawn) when the renderer is not the
    /// software one, the colour is not opaque or no tile can be made.
    bool fill(const SDL_FRect& box, SDL_Color c);
    size_t colours() const { return tiles_.size(); }

private:
    SDL_Texture* tile(SDL_Color c);
    void clear();

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::map<Uint32, SDL_Texture*> tiles_;  // by RGB
};

}  // namespace marbelo
