// The bottom of a level's picture that stands still is drawn once into a layer and copied each
// frame: every frame must still be the frame drawn afresh, pixel for pixel, while the ball rolls
// over it, after a piece of the layer moved, and after the window changed size.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/front/scene_renderer.h"
#include "front_harness.h"

namespace marbelo {

namespace {

/// Pixels that differ between the window's frame and the same game state drawn afresh.
int differing_from_fresh(FrontHarness& h, int w, int h_px) {
    auto shown = h.frame();
    auto file = std::filesystem::temp_directory_path() / ("marbelo-still-" + std::to_string(getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(render_to_png(*h.game, file, w, h_px, error)) << error;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    std::filesystem::remove(file);
    if (!loaded || !shown) return -1;
    SurfacePtr fresh(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    if (!fresh || fresh->w != shown->w || fresh->h != shown->h) return -1;
    int differing = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) {
            SDL_Color a = pixel(shown.get(), static_cast<float>(x), static_cast<float>(y));
            SDL_Color b = pixel(fresh.get(), static_cast<float>(x), static_cast<float>(y));
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return differing;
}

}  // namespace

TEST(StillLayer, FramesCopiedFromTheLayerAreTheFramesDrawnAfresh) {
    // `moved`: an object at the bottom of the picture, moved once the layer holds it.
    struct Case { const char* scene; SDL_Scancode key; const char* moved; };
    for (const Case& c : {Case{"Level_20", SDL_SCANCODE_RIGHT, "Floor"}, Case{"Level_1", SDL_SCANCODE_LEFT, "Walls"}}) {
        SCOPED_TRACE(c.scene);
        FrontHarness h;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(c.scene, errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        h.push_key(c.key, true);
        h.step(12);
        ASSERT_GT(h.front->still_items(), 1u) << "the level's floor and walls stood still, but no layer was drawn";
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "as the layer is drawn";
        h.step(10);
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "copied from the layer, the ball rolling";

        SceneObject* moved = h.game->find(c.moved);
        ASSERT_NE(moved, nullptr);
        Vec3 p = moved->position();
        moved->set_position({p.x + 0.5f, p.y - 0.25f, p.z});
        h.step();
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "after " << c.moved << " moved";
        h.step(12);
        EXPECT_GT(h.front->still_items(), 1u) << "the layer is drawn again once the piece stands still";
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "from the layer drawn again";

        SDL_SetWindowSize(h.front->window(), 1001, 667);
        h.step();
        EXPECT_EQ(differing_from_fresh(h, 1001, 667), 0) << "after the window changed size";
        h.step(12);
        EXPECT_GT(h.front->still_items(), 1u);
        EXPECT_EQ(differing_from_fresh(h, 1001, 667), 0) << "from the layer at the new size";
    }
}

}  // namespace marbelo
