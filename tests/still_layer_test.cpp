// The bottom of a level's picture that stands still is drawn once into a layer and copied each
// frame: every frame must still be the frame drawn afresh, pixel for pixel, while the ball rolls
// over it, after a piece of the layer moved, and after the window changed size.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "front/scene_renderer.h"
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
    return differing_pixels(shown.get(), fresh.get());
}

/// Steps until the frame copies a layer holding more than one item (at most `frames`).
bool layer_drawn_within(FrontHarness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.step();
        if (h.front->still_items() > 1) return true;
    }
    return false;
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
        ASSERT_TRUE(layer_drawn_within(h, 40)) << "the level's floor and walls stood still, but no layer was drawn";
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "as the layer is drawn";
        // The ball rolls on under and beside pieces drawn above it in the level's order.
        int copied = 0;
        for (int i = 0; i < 8; ++i) {
            h.step(6);
            copied += h.front->still_items() > 1;
            EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "the ball rolling, frame " << 6 * i;
        }
        EXPECT_GT(copied, 4) << "most frames of a rolling ball copy the layer";

        SceneObject* moved = h.game->find(c.moved);
        ASSERT_NE(moved, nullptr);
        Vec3 p = moved->position();
        moved->set_position({p.x + 0.5f, p.y - 0.25f, p.z});
        h.step();
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "after " << c.moved << " moved";
        EXPECT_TRUE(layer_drawn_within(h, 40)) << "the layer is drawn again once the piece stands still";
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "from the layer drawn again";

        SDL_SetWindowSize(h.front->window(), 1001, 667);
        h.step();
        EXPECT_EQ(differing_from_fresh(h, 1001, 667), 0) << "after the window changed size";
        EXPECT_TRUE(layer_drawn_within(h, 40)) << "a layer at the new size";
        EXPECT_EQ(differing_from_fresh(h, 1001, 667), 0) << "from the layer at the new size";
    }
}

}  // namespace marbelo

namespace marbelo {

TEST(StillLayer, APieceMovingUnderAStillOneDrawnAboveItStaysUnderIt) {
    // The star is drawn above the bumper in the level's order. The bumper moves from the start,
    // so the layer holds the star without it; then the bumper slides under the star.
    FrontHarness h(std::string(MARBELO_TEST_DATA) + "/render");
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Render_Level", errors)) << (errors.empty() ? "" : errors[0]);
    h.open_window();
    SceneObject* bumper = h.game->find("Bumper");
    SceneObject* star = h.game->find("Star");
    ASSERT_TRUE(bumper && star);
    const Vec3 start = bumper->position(), under = star->position();
    auto place = [&](float u) {
        bumper->set_position({start.x + (under.x - start.x) * u, start.y + (under.y - start.y) * u, start.z});
    };
    for (int i = 0; i < 30; ++i) {
        place(0.002f * static_cast<float>(i % 2));  // a wobble: never still
        h.step();
    }
    ASSERT_GT(h.front->still_items(), 1u);
    for (int i = 1; i <= 10; ++i) {
        place(0.1f * static_cast<float>(i));
        h.step();
        if (i < 7) continue;
        EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "the bumper " << i * 10 << "% of the way";
    }
}

}  // namespace marbelo
