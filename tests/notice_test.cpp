// The store's line for the player on screen: a dark band with the text across the top, over
// the level, gone after a few seconds.
#include <cstdlib>

#include "front_harness.h"

namespace marbelo {

namespace {

bool banner_dark(SDL_Color c) { return c.r == 24 && c.g == 24 && c.b == 32; }
bool banner_ink(SDL_Color c) { return c.r > 150 && c.g > 140 && c.b < 150 && c.r > c.b + 40; }

struct Band {
    int dark = 0, ink = 0;
};

Band top_band(const SDL_Surface* s) {
    Band band;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < s->w; x += 2) {
            SDL_Color c = pixel(s, static_cast<float>(x), static_cast<float>(y));
            band.dark += banner_dark(c);
            band.ink += banner_ink(c);
        }
    return band;
}

TEST(NoticeBanner, TheStoresLineShowsAcrossTheTopThenGoes) {
    FrontHarness h(std::string(MARBELO_TEST_DATA) + "/render");
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Render_Level", errors));
    h.open_window();
    h.step(2);
    auto before = h.frame();
    ASSERT_TRUE(before);
    EXPECT_LT(top_band(before.get()).dark, 100) << "the level alone has no banner";

    h.front->show_notice("The save file was damaged; the last good copy was restored.");
    h.step(1);
    auto shown = h.frame();
    ASSERT_TRUE(shown);
    if (const char* keep = std::getenv("MARBELO_KEEP_FRAMES")) IMG_SavePNG(shown.get(), keep);
    Band band = top_band(shown.get());
    EXPECT_GT(band.dark, 640 * 10) << "a dark band across the top";
    EXPECT_GT(band.ink, 200) << "with the line written in it";

    h.front->step(5.0f);
    h.front->step(5.0f);
    EXPECT_TRUE(h.front->notice().line().empty());
    auto after = h.frame();
    ASSERT_TRUE(after);
    EXPECT_LT(top_band(after.get()).dark, 100);
}

}  // namespace

}  // namespace marbelo
