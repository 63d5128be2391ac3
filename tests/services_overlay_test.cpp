// The rewarded video as a player meets it in the shop: the button starts the game's own video,
// which covers the whole screen with its countdown, keeps clicks off the shop, pays 25 stars when
// it runs out and nothing when its close button skips it. The keys and the gamepad reach its close
// button as they reach every other control: the focus ring sits on it and Enter presses it.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "front/ad_overlay.h"
#include "engine/services/local_ads.h"
#include "front_harness.h"

namespace marbelo {

namespace {

bool shop_button_green(SDL_Color c) { return c.g > 150 && c.r < 120 && c.b < 150; }
bool ring_gold(SDL_Color c) { return c.r > 200 && c.g > 160 && c.b < 110; }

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

TEST_F(ShopVideo, TheKeysPutTheFocusRingOnTheCloseButtonAndTheMouseHidesIt) {
    // A point of the ring's gold frame, just left of the close button's circle (1280 x 720 is the
    // 1920 x 1080 reference at two thirds).
    const Vec2 ring{1745.0f * 2 / 3, 110.0f * 2 / 3};
    h.click(button);
    seconds(0.5f);
    ASSERT_TRUE(ads.playback());
    EXPECT_FALSE(ring_gold(pixel(h.frame().get(), ring.x, ring.y))) << "a ring before any key";
    for (SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_TAB}) {
        h.push_key(key, true);
        h.push_key(key, false);
        h.step();
        EXPECT_TRUE(ring_gold(pixel(h.frame().get(), ring.x, ring.y))) << "no ring after " << SDL_GetScancodeName(key);
        ASSERT_TRUE(ads.playback()) << SDL_GetScancodeName(key) << " closed the video";
        h.push_mouse(SDL_MOUSEMOTION, {640, 400});
        h.step();
        EXPECT_FALSE(ring_gold(pixel(h.frame().get(), ring.x, ring.y))) << "the mouse left the ring";
    }
    h.press_pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    h.step();
    EXPECT_TRUE(ring_gold(pixel(h.frame().get(), ring.x, ring.y))) << "no ring after the D-pad";
    EXPECT_TRUE(ads.playback());
}

struct PressCase {
    const char* name;
    SDL_Scancode key;  // SDL_SCANCODE_UNKNOWN: the pad's button instead
    SDL_GameControllerButton pad;
};

class VideoClosePress : public ShopVideo, public ::testing::WithParamInterface<PressCase> {};

TEST_P(VideoClosePress, PressesTheCloseButtonWhichSkipsTheVideoAndPaysNothing) {
    h.click(button);
    seconds(1.0f);
    ASSERT_TRUE(ads.playback());
    if (GetParam().key != SDL_SCANCODE_UNKNOWN) {
        h.push_key(GetParam().key, true);
        h.push_key(GetParam().key, false);
    } else {
        h.press_pad(GetParam().pad);
    }
    h.step(2);
    EXPECT_FALSE(ads.playback());
    EXPECT_EQ(h.store.get_int(keys::star_score), 3);
    EXPECT_EQ(h.app.log_lines.back(), "The ad was skipped before reaching the end.");
    EXPECT_EQ(h.game->scene_name(), "Shop");
    EXPECT_FALSE(h.game->has_pending_scene());
}

INSTANTIATE_TEST_SUITE_P(Inputs, VideoClosePress,
                         ::testing::Values(PressCase{"enter", SDL_SCANCODE_RETURN, SDL_CONTROLLER_BUTTON_INVALID},
                                           PressCase{"space", SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_INVALID},
                                           PressCase{"pad_a", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_A},
                                           PressCase{"pad_b", SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_B}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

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
