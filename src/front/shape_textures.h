#pragma once
// Circles, stars and rounded boxes drawn once into a texture for each size and colour they are
// shown at, so a frame only copies them (a copy is far cheaper than filling triangles, above all
// in SDL's software renderer, and looks smoother: the edges are anti-aliased).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "core/widgets.h"

namespace marbelo {

/// Whether a point of the unit square ([-0.5, 0.5] on each axis, y up) lies inside `shape` drawn
/// `w` by `h` pixels (rounded corners keep their size in pixels as the box stretches).
bool inside_shape(SpriteShape shape, float x, float y, float w, float h);

class ShapeTextures {
public:
    explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeTextures() { clear(); }
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    /// The texture of `shape` at `w` x `h` pixels in `color` (upright: its top is the shape's +y),
    /// made on first use; nullptr when SDL cannot make it.
    SDL_Texture* get(SpriteShape shape, int w, int h, SDL_Color color);
    size_t size() const { return textures_.size(); }

private:
    using Key = std::tuple<int, int, int, std::uint32_t>;  // shape, width, height, RGBA
    void clear();

    SDL_Renderer* renderer_;
    std::map<Key, SDL_Texture*> textures_;
};

}  // namespace marbelo
