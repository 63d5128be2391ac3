// The rewarded video as a player meets it in the shop: the button starts the game's own video,
// which covers the whole screen with its countdown, keeps clicks off the shop, pays 25 stars when
// it runs out and nothing when its close button skips it.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "front/ad_overlay.h"
#include "engine/services/local_ads.h"
#include "front_harness.h"

namespace marbelo {

namespace {

bool shop_button_green(SDL_Color c) { return c.g > 150 && c.r < 120 && c.b < 150; }

struct ShopVideo : ::testing::Test {
    FrontHarness h;
    LocalAdNetwork ads{AdSettings{true, std::nullopt, 5.0f, 0.0f}};
    Vec2 button;

    void SetUp() override {
        h.game->use_services(h.scripted.connections(ads));
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now("Shop", errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        h.step(2);
        button = h.on_screen_canvas(h.obj("Canvas/Button_video"));
        h.store.set_int(keys::star_score, 3);
    }
    void seconds(float s) { h.step(static_cast<int>(s * 60.0f)); }
};

TEST_F(ShopVideo, TheButtonPlaysTheVideoOverEverythingAndAFinishedOnePays25) {
    ASSERT_TRUE(shop_button_green(pixel(h.frame().get(), button.x, button.y)));
    h.click(button);
    ASSERT_TRUE(ads.playback()) << "the shop's button started no video";
    seconds(0.5f);
    auto covered = h.frame();
    EXPECT_FALSE(shop_button_green(pixel(covered.get(), button.x, button.y))) << "the shop shows through";
    // The close button is drawn where it is clicked.
    PixelRect close = ad_close_button(1280, 720);
    SDL_Color close_centre = pixel(covered.get(), close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_GT(close_centre.r, 200) << "no white cross on the close button";

    // A click on the shop under the video reaches nothing.
    Vec2 buy = h.on_screen_canvas(h.obj("Canvas/Powers/Power_1/Button_buy"));
    h.store.set_int(keys::star_score, 30);
    h.click(buy);
    EXPECT_EQ(h.store.get_int(keys::bomb_stock), 0);

    seconds(4.6f);
    EXPECT_FALSE(ads.playback());
    EXPECT_EQ(h.store.get_int(keys::star_score), 55);
    EXPECT_TRUE(shop_button_green(pixel(h.frame().get(), button.x, button.y))) << "the video stayed on screen";
}

TEST_F(ShopVideo, TheCloseButtonSkipsTheVideoAndPaysNothing) {
    PixelRect close = ad_close_button(1280, 720);
    Vec2 centre{close.x + close.w / 2, close.y + close.h / 2};
    for (bool finger : {false, true}) {
        h.click(button);
        seconds(1.0f);
        ASSERT_TRUE(ads.playback());
        if (finger) h.tap(centre);
        else h.click(centre);
        h.step();
        EXPECT_FALSE(ads.playback()) << (finger ? "tapped" : "clicked");
        EXPECT_EQ(h.store.get_int(keys::star_score), 3);
        EXPECT_EQ(h.app.log_lines.back(), "The ad was skipped before reaching the end.");
    }
}

TEST_F(ShopVideo, EscapeClosesTheVideoNotTheShop) {
    h.click(button);
    h.push_key(SDL_SCANCODE_ESCAPE, true);
    h.push_key(SDL_SCANCODE_ESCAPE, false);
    h.step(2);
    EXPECT_FALSE(ads.playback());
    EXPECT_EQ(h.game->scene_name(), "Shop");
    EXPECT_FALSE(h.game->has_pending_scene());
}

}  // namespace

}  // namespace marbelo
