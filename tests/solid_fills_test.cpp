// Opaque boxes drawn as copies of a tile of their colour cover exactly the pixels SDL's own fill
// covers, on a software image and in a (dummy) window in the window's pixel format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "front/solid_fills.h"

namespace marbelo {

namespace {

constexpr int width = 640, height = 400;
constexpr SDL_Color blue{0, 0, 255, 255};

/// A software renderer drawing into an image, or into a hidden window of the dummy video driver.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    explicit Target(bool in_window) {
        if (in_window) {
            window = SDL_CreateWindow("fills", 0, 0, width, height, SDL_WINDOW_HIDDEN);
            if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
    void clear() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, blue.r, blue.g, blue.b, blue.a);
        SDL_RenderClear(renderer);
    }
    std::vector<Uint32> pixels() {
        std::vector<Uint32> out(static_cast<size_t>(width * height));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
        return out;
    }
};

struct SolidFillsTest : ::testing::TestWithParam<bool> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_P(SolidFillsTest, CoverTheSamePixelsAsSdlsFill) {
    Target target(GetParam());
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SolidFills fills(target.renderer);
    const SDL_Color wall{143, 207, 240, 255};
    const SDL_FRect boxes[] = {
        {93.6f, 70.7f, 32.1f, 278.6f},    // a wall, on fractions of pixels
        {10.0f, 10.0f, 600.0f, 300.0f},   // larger than a tile both ways
        {-20.5f, 380.2f, 100.0f, 50.0f},  // partly off the image
        {50.0f, 50.0f, 0.4f, 0.6f},       // under a pixel: SDL still fills one
        {700.0f, 10.0f, 20.0f, 20.0f},    // wholly off the image
    };
    for (const SDL_FRect& box : boxes) {
        target.clear();
        SDL_SetRenderDrawColor(target.renderer, wall.r, wall.g, wall.b, wall.a);
        SDL_RenderFillRectF(target.renderer, &box);
        auto expected = target.pixels();
        target.clear();
        ASSERT_TRUE(fills.fill(box, wall));
        EXPECT_TRUE(target.pixels() == expected) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
    EXPECT_EQ(fills.colours(), 1u);
}

TEST_P(SolidFillsTest, ATranslucentColourIsLeftToSdlsBlendedFill) {
    Target target(GetParam());
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SolidFills fills(target.renderer);
    target.clear();
    auto before = target.pixels();
    EXPECT_FALSE(fills.fill({10.0f, 10.0f, 50.0f, 50.0f}, SDL_Color{0, 0, 0, 71}));
    EXPECT_TRUE(target.pixels() == before);
    EXPECT_EQ(fills.colours(), 0u);
}

TEST(OpaqueTextures, TakeTheWindowsPixelFormat) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        Target window(true), image(false);
        ASSERT_NE(window.renderer, nullptr) << SDL_GetError();
        EXPECT_EQ(opaque_texture_format(window.renderer), SDL_GetWindowPixelFormat(window.window));
        EXPECT_EQ(opaque_texture_format(image.renderer), static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(Targets, SolidFillsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "InAWindow" : "InAnImage"; });

}  // namespace

}  // namespace marbelo
