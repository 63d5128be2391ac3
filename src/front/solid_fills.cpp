#include "front/solid_fills.h"

#include <algorithm>

namespace marbelo {

namespace {

constexpr int tile_size = 256;  // 256 KB a colour
// Colours come and go (a fading button): past this many the tiles are made again.
constexpr size_t most_colours = 32;

bool takes_format(const SDL_RendererInfo& info, Uint32 format) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

}  // namespace

Uint32 opaque_texture_format(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    Uint32 format = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    bool usable = format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 &&
                  SDL_GetRendererInfo(renderer, &info) == 0 && takes_format(info, format);
    return usable ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

SDL_Texture* opaque_texture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, opaque_texture_format(renderer), 0);
    SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(renderer, converted) : nullptr;
    SDL_FreeSurface(converted);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

SolidFills::SolidFills(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {

// The colour as a pixel of `format`, converted the way a surface of that colour would be.
bool opaque_pixel(SDL_Color c, Uint32 format, Uint32& pixel) {
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!one) return false;
    SDL_FillRect(one, nullptr, SDL_MapRGBA(one->format, c.r, c.g, c.b, 255));
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(one, format, 0);
    SDL_FreeSurface(one);
    if (!converted) return false;
    pixel = *static_cast<const Uint32*>(converted->pixels);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace

SDL_Texture* SolidFills::tile(SDL_Color c) {
    Uint32 key = static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
    if (auto it = tiles_.find(key); it != tiles_.end()) return it->second;
    if (tiles_.size() >= most_colours) clear();
    // The tile's pixels are written straight into the texture: a surface of the colour, its copy
    // in the window's format and the texture's own would be three 256 KB buffers each written.
    const Uint32 format = opaque_texture_format(renderer_);
    Uint32 pixel = 0;
    if (!opaque_pixel(c, format, pixel)) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, tile_size, tile_size);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    for (int y = 0; y < tile_size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
        std::fill(row, row + tile_size, pixel);
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    tiles_.emplace(key, texture);
    return texture;
}

bool SolidFills::fill(const SDL_FRect& box, SDL_Color c) {
    if (!software_ || c.a != 255) return false;
    SDL_Texture* texture = tile(c);
    if (!texture) return false;
    // The pixels SDL's software fill covers: the box's corner and size cut to whole pixels.
    SDL_Rect r{static_cast<int>(box.x), static_cast<int>(box.y), std::max(static_cast<int>(box.w), 1),
               std::max(static_cast<int>(box.h), 1)};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    for (int y = 0; y < r.h; y += tile_size)
        for (int x = 0; x < r.w; x += tile_size) {
            SDL_Rect part{0, 0, std::min(tile_size, r.w - x), std::min(tile_size, r.h - y)};
            SDL_Rect at{r.x + x, r.y + y, part.w, part.h};
            SDL_RenderCopy(renderer_, texture, &part, &at);
        }
    return true;
}

void SolidFills::clear() {
    for (auto& [key, texture] : tiles_) SDL_DestroyTexture(texture);
    tiles_.clear();
}

}  // namespace marbelo
