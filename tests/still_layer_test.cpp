// The bottom of a level's picture that stands still, and the canvas over it, are drawn once into
// a layer and copied each frame: every frame must still be the frame drawn afresh, pixel for
// pixel, while the ball rolls over it, after a piece of the layer moved, after the window changed
// size, and after a held label or plate changed. And the layer is not drawn again for every
// change of an item that keeps changing, nor kept from what a slow piece passes near.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace marbelo {

TEST(StillLayer, TheCanvasHeldInTheLayerShowsEveryChangeOfItAndWhatMovesUnderIt) {
    FrontHarness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Level_1", errors)) << (errors.empty() ? "" : errors[0]);
    h.open_window();
    SceneObject* plate = h.game->find("Canvas/Star/Star_count");
    SceneObject* count = h.game->find("Canvas/Button_pause/Label");  // a label no piece of the game rewrites
    SceneObject* button = h.game->find("Canvas/Button_pups_1");
    SceneObject* star = h.game->find("Food_2");
    ASSERT_TRUE(plate && count && count->text && plate->sprite && button && star);
    // Every frame drawn, as while something on the screen moves (a window at rest draws two a second).
    auto drawn_frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.step();
            if (!h.front->presented()) h.front->draw();
        }
    };
    int frames = 0;
    while (!(h.front->in_still_layer(*plate) && h.front->in_still_layer(*count)) && frames++ < 60) drawn_frames(1);
    ASSERT_LT(frames, 60) << "the star count and the pause label stood still, but the layer never held them";
    EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << "as the layer holds the canvas";

    // `held`: what the layer holds again once the change is over (none: a star of the level
    // turns under the plate, so the plate and its label are drawn over the layer from then on).
    struct Change { const char* what; std::function<void()> make; const SceneObject* held; };
    const Change changes[] = {
        {"the held label's text changed", [&] { count->text->text = "||"; }, count},
        {"the held plate's colour changed", [&] { plate->sprite->color = {0.8f, 0.2f, 0.3f, 0.9f}; }, plate},
        {"a star of the level moved under the plate",
         [&] {
             View view = h.front->current_view();
             Vec2 under = view.screen_to_world(view.canvas_to_screen(xy(plate->position())));
             star->set_position({under.x, under.y, star->position().z});
         },
         nullptr},
        {"a held button was hidden", [&] { button->set_active(false); }, nullptr},
    };
    for (const Change& c : changes) {
        c.make();
        for (int wait : {1, 12, 30}) {
            drawn_frames(wait);
            EXPECT_EQ(differing_from_fresh(h, 1280, 720), 0) << c.what << ", " << wait << " frames later";
        }
        if (c.held) {
            EXPECT_TRUE(h.front->in_still_layer(*c.held)) << c.what << ": held again once it stands still";
        }
    }
}

}  // namespace marbelo

namespace marbelo {

namespace {

/// A still layer on a hidden window of SDL's dummy driver, fed marks by hand: which items it
/// holds, and how often it asks to be drawn again.
struct HandFedLayer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<StillLayer> layer;
    std::vector<StillLayer::Mark> items;
    int builds = 0;

    HandFedLayer() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("layer", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer) layer = std::make_unique<StillLayer>(renderer);
    }
    ~HandFedLayer() {
        layer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void add(SDL_FRect box) {
        static int names[8];
        StillLayer::Mark m;
        m.object = &names[items.size()];
        m.box = box;
        m.can_hold = true;
        items.push_back(m);
    }
    /// One frame of the items as they are now.
    void frame() {
        layer->marks() = items;
        bool rebuild = false;
        held_ = layer->held(StillLayer::Frame{}, rebuild) > 0;
        if (rebuild && layer->begin_build(320, 240)) {
            layer->finish_build();
            ++builds;
        }
    }
    bool holds(size_t i) const { return held_ && layer->holds(i); }

private:
    bool held_ = false;
};

}  // namespace

TEST(StillLayerChoice, AnItemThatKeepsChangingStopsHavingTheLayerDrawnAgainAndIsHeldOnceItStandsStill) {
    HandFedLayer l;
    ASSERT_TRUE(l.layer && l.layer->usable()) << SDL_GetError();
    l.add({0, 0, 320, 240});    // the floor
    l.add({10, 10, 40, 20});    // a clock's text, changing every half second
    l.add({200, 10, 40, 20});   // a label that never changes
    for (int f = 0; f < 1200; ++f) {
        if (f % 30 == 29) ++l.items[1].look;
        l.frame();
        if (f >= 600) {
            EXPECT_TRUE(l.holds(2)) << "frame " << f;
        }
    }
    // Each change of a held item has the layer drawn again: without a longer wait each time, 80.
    EXPECT_LE(l.builds, 8);
    const int builds = l.builds;
    for (int f = 0; f < 600 && !l.holds(1); ++f) l.frame();
    EXPECT_TRUE(l.holds(1)) << "the clock stopped (a pause): the layer takes it again";
    EXPECT_EQ(l.builds, builds + 1);
}

TEST(StillLayerChoice, AMovingItemKeepsOutOfTheLayerWhatItNearsAtItsPaceAndNoMore) {
    // A piece moves down beside a wall drawn after it, `gap` pixels away; a second wall drawn
    // after the first lies 4 pixels beyond it, farther from the piece than any piece's room.
    struct Case { float pace; float gap; bool wall_held; };
    for (const Case& c : {Case{0.1f, 6.0f, true}, Case{2.0f, 6.0f, false}, Case{2.0f, 30.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " gap " << c.gap);
        HandFedLayer l;
        ASSERT_TRUE(l.layer && l.layer->usable()) << SDL_GetError();
        l.add({0, 0, 320, 240});
        l.add({100, 0, 20, 20});
        l.add({120 + c.gap, 0, 20, 240});
        l.add({144 + c.gap, 0, 10, 240});
        for (int f = 0; f < 40; ++f) {
            l.items[1].box.y += c.pace;
            l.items[1].placement[1] = l.items[1].box.y;  // where it is drawn, as the renderer notes it
            l.frame();
        }
        EXPECT_FALSE(l.holds(1)) << "the moving piece";
        EXPECT_EQ(l.holds(2), c.wall_held) << "the wall beside it";
        EXPECT_TRUE(l.holds(3)) << "the wall beyond, which only a still wall keeps from the piece";
    }
}

}  // namespace marbelo
