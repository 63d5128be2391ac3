// Shapes drawn once into textures: the right pixels inside and out, smooth edges, and one texture
// for each shape, size and colour however often it is asked for.
#include <gtest/gtest.h>

#include "front/shape_textures.h"

namespace marbelo {

namespace {

struct InsideCase {
    SpriteShape shape;
    float x, y;  // in the unit square, y up
    bool inside;
};

TEST(ShapeTextures, InsideAndOutsideOfEachShape) {
    const InsideCase cases[] = {
        {SpriteShape::Circle, 0.0f, 0.0f, true},       {SpriteShape::Circle, 0.49f, 0.0f, true},
        {SpriteShape::Circle, 0.45f, 0.45f, false},    {SpriteShape::Star, 0.0f, 0.48f, true},  // the top point
        {SpriteShape::Star, 0.0f, -0.48f, false},      {SpriteShape::Star, 0.3f, 0.3f, false},  // between points
        {SpriteShape::Star, 0.0f, 0.0f, true},         {SpriteShape::RoundedBox, 0.49f, 0.49f, false},
        {SpriteShape::RoundedBox, 0.49f, 0.0f, true},  {SpriteShape::RoundedBox, 0.0f, 0.49f, true},
        {SpriteShape::Box, 0.49f, 0.49f, true},
    };
    for (const InsideCase& c : cases)
        EXPECT_EQ(inside_shape(c.shape, c.x, c.y, 40.0f, 40.0f), c.inside)
            << static_cast<int>(c.shape) << " at " << c.x << "," << c.y;
}

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

TEST(ShapeTextures, OneTextureForEachShapeSizeAndColourDrawnWithSmoothEdges) {
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    ShapeTextures shapes(target.renderer);
    const SDL_Color red{220, 30, 30, 255};
    SDL_Texture* circle = shapes.get(SpriteShape::Circle, 40, 40, red);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(shapes.get(SpriteShape::Circle, 40, 40, red), circle);
    EXPECT_NE(shapes.get(SpriteShape::Circle, 40, 40, SDL_Color{220, 30, 30, 128}), circle);
    EXPECT_NE(shapes.get(SpriteShape::Circle, 41, 40, red), circle);
    EXPECT_NE(shapes.get(SpriteShape::Star, 40, 40, red), circle);
    EXPECT_EQ(shapes.size(), 4u);

    SDL_SetRenderDrawColor(target.renderer, 0, 0, 255, 255);
    SDL_RenderClear(target.renderer);
    SDL_Rect dst{0, 0, 40, 40};
    SDL_RenderCopy(target.renderer, circle, nullptr, &dst);
    SDL_Color centre = target.at(20, 20), corner = target.at(1, 1);
    EXPECT_EQ(centre.r, red.r);
    EXPECT_EQ(centre.b, red.b);  // nothing of the blue under it shows through
    EXPECT_EQ(corner.b, 255);    // outside the circle the blue stays
    EXPECT_EQ(corner.r, 0);
    // On the edge the circle and the blue mix: the edge is smoothed, not cut.
    bool mixed = false;
    for (int i = 0; i < 20 && !mixed; ++i) {
        SDL_Color c = target.at(i, i);  // along the diagonal, from the corner in
        mixed = c.r > 0 && c.r < red.r && c.b > red.b && c.b < 255;
    }
    EXPECT_TRUE(mixed);
}

}  // namespace

}  // namespace marbelo
