#include "front/shape_textures.h"

#include <algorithm>
#include <cmath>

#include "core/math.h"

namespace marbelo {

namespace {

constexpr float star_inner_ratio = 0.382f;
constexpr float rounded_corner_fraction = 0.25f;  // of the shorter side
constexpr int samples_per_axis = 4;               // 16 samples a pixel for the edge's coverage
// Sizes and colours come and go (a pulsing hole, a button under the pointer): past this many the
// cache starts again rather than grow without end.
constexpr size_t most_textures = 512;

/// Even-odd test against the ten corners of a five-pointed star in the unit square.
bool inside_star(float x, float y) {
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        float a = pi * 0.5f + pi * static_cast<float>(i) / 5.0f;
        float k = i % 2 == 0 ? 0.5f : 0.5f * star_inner_ratio;
        px[i] = k * std::cos(a);
        py[i] = k * std::sin(a);
    }
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
    return in;
}

bool inside_rounded(float x, float y, float w, float h) {
    // In pixels around the centre, the corner radius a quarter of the shorter side.
    float hx = w * 0.5f, hy = h * 0.5f;
    float r = std::min(rounded_corner_fraction * std::min(w, h), std::min(hx, hy));
    float dx = std::max(std::fabs(x * w) - (hx - r), 0.0f);
    float dy = std::max(std::fabs(y * h) - (hy - r), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

}  // namespace

bool inside_shape(SpriteShape shape, float x, float y, float w, float h) {
    switch (shape) {
        case SpriteShape::Circle: return x * x + y * y <= 0.25f;
        case SpriteShape::Star: return inside_star(x, y);
        case SpriteShape::RoundedBox: return inside_rounded(x, y, w, h);
        default: return std::fabs(x) <= 0.5f && std::fabs(y) <= 0.5f;
    }
}

SDL_Texture* ShapeTextures::get(SpriteShape shape, int w, int h, SDL_Color color) {
    std::uint32_t rgba = static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
                         static_cast<std::uint32_t>(color.b) << 8 | color.a;
    Key key{static_cast<int>(shape), w, h, rgba};
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (textures_.size() >= most_textures) clear();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float step = 1.0f / samples_per_axis;
    auto* row = static_cast<Uint8*>(surface->pixels);
    for (int py = 0; py < h; ++py, row += surface->pitch) {
        auto* pixel = reinterpret_cast<Uint32*>(row);
        for (int px = 0; px < w; ++px) {
            int covered = 0;
            for (int sy = 0; sy < samples_per_axis; ++sy)
                for (int sx = 0; sx < samples_per_axis; ++sx) {
                    float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step) / fw - 0.5f;
                    float y = 0.5f - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step) / fh;
                    covered += inside_shape(shape, x, y, fw, fh) ? 1 : 0;
                }
            auto alpha = static_cast<Uint8>(color.a * covered / (samples_per_axis * samples_per_axis));
            pixel[px] = SDL_MapRGBA(surface->format, color.r, color.g, color.b, alpha);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // turned or stretched a little when animated
    textures_.emplace(key, texture);
    return texture;
}

void ShapeTextures::clear() {
    for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
}

}  // namespace marbelo
