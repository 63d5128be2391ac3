// The game's first screens as a player sees them, in both languages: each frame is drawn (not a
// blank clear) and its key label is there, in the stored language, with ink where it stands.
#include <set>

#include "core/keys.h"
#include "front/scene_renderer.h"
#include "front_harness.h"

namespace marbelo {

namespace {

struct ScreenCase {
    const char* name;
    const char* scene;
    std::vector<const char*> presses;  // buttons pressed after the scene started
    const char* label;                 // a label that must show
    const char* text_en;
    const char* text_tr;
};

struct ScreenParam {
    ScreenCase screen;
    const char* language;
};

class MenuScreens : public ::testing::TestWithParam<ScreenParam> {};

/// How many pixels of a box around `centre` are close to `colour`.
int ink(const SDL_Surface* s, Vec2 centre, int half_w, int half_h, Color colour) {
    int count = 0;
    for (int y = static_cast<int>(centre.y) - half_h; y <= static_cast<int>(centre.y) + half_h; ++y)
        for (int x = static_cast<int>(centre.x) - half_w; x <= static_cast<int>(centre.x) + half_w; ++x) {
            SDL_Color c = pixel(s, static_cast<float>(x), static_cast<float>(y));
            auto near = [](Uint8 got, float want) { return std::abs(got - want * 255.0f) < 40.0f; };
            if (near(c.r, colour.r) && near(c.g, colour.g) && near(c.b, colour.b)) ++count;
        }
    return count;
}

TEST_P(MenuScreens, AreDrawnWithTheirLabelInTheStoredLanguage) {
    const ScreenCase& screen = GetParam().screen;
    FrontHarness h;
    h.store.set_string(keys::language, GetParam().language);
    h.store.set_int(keys::tutmode, 1);
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now(screen.scene, errors)) << (errors.empty() ? "" : errors[0]);
    h.open_window();
    h.step(2);
    for (const char* button : screen.presses) {
        ASSERT_TRUE(h.game->press(h.obj(button))) << button;
        h.step(1);
    }
    auto f = h.frame();
    ASSERT_TRUE(f);

    std::set<uint32_t> colours;
    for (int y = 0; y < f->h; y += 4)
        for (int x = 0; x < f->w; x += 4) {
            SDL_Color c = pixel(f.get(), static_cast<float>(x), static_cast<float>(y));
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 8u) << "a blank frame";

    SceneObject& label = h.obj(screen.label);
    ASSERT_TRUE(label.text);
    EXPECT_TRUE(label.active_in_hierarchy());
    std::string want = std::string(GetParam().language) == "tr" ? screen.text_tr : screen.text_en;
    EXPECT_EQ(label.text->text, want);
    // The label's own colour around where it stands: the glyphs were drawn.
    int drawn = ink(f.get(), h.on_screen_canvas(label), 200, 30, label.text->color);
    EXPECT_GT(drawn, 40) << screen.label << " drew nothing";
}

const ScreenCase screens[] = {
    {"start", "Start", {}, "Canvas/Title", "Marbelo", "Marbelo"},
    {"loading", "Loading", {}, "Canvas/Loading_text", "HELLO!", "MERHABA!"},
    {"main_menu", "Main_Menu", {}, "Canvas/Menu/Button_play/Label", "PLAY", "OYNA"},
    {"settings", "Main_Menu", {"Canvas/Menu/Button_settings"}, "Canvas/Panel_settings/Pages/Page_sound/Title",
     "Sound effects", "Ses efektleri"},
    {"shop", "Shop", {}, "Canvas/Skins/Skin_0/Select_0/Label", "SELECTED", "SEÇİLDİ"},
    {"level_map", "Level_Scene", {}, "Canvas/Title", "World 1", "Dünya 1"},
};

std::vector<ScreenParam> all_screens() {
    std::vector<ScreenParam> out;
    for (const ScreenCase& s : screens)
        for (const char* language : {"en", "tr"}) out.push_back({s, language});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuScreens, ::testing::ValuesIn(all_screens()), [](const auto& param_info) {
    return std::string(param_info.param.screen.name) + "_" + param_info.param.language;
});

TEST(ShopScreen, AClickOnAnUnboughtSkinHitsItsBuyButtonAndThenItsSelectButton) {
    FrontHarness h;
    h.store.set_string(keys::language, "en");
    h.store.set_string(keys::main_sc, "Select_0");
    h.store.set_int(keys::star_score, 25);
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Shop", errors)) << (errors.empty() ? "" : errors[0]);
    h.open_window();
    h.step(2);
    // On the first visit both buttons of an unbought skin are shown; the buy button lies on top.
    SceneObject& buy = h.obj("Canvas/Skins/Skin_1/Buy_1");
    ASSERT_TRUE(h.obj("Canvas/Skins/Skin_1/Select_1").active_self());
    Vec2 at = h.on_screen_canvas(buy);
    h.click(at);
    EXPECT_EQ(h.store.get_int(keys::star_score), 5);
    EXPECT_FALSE(buy.active_self());
    h.click(at);
    EXPECT_EQ(h.store.get_string(keys::main_sc), "Select_1");
    EXPECT_EQ(h.obj("Canvas/Skins/Skin_1/Select_1/Label").text->text, "SELECTED");
}

/// The main menu in a window, tutorial done, English, with a saved game to keep.
struct MainMenuWindow : ::testing::Test {
    FrontHarness h;
    void SetUp() override {
        h.store.set_string(keys::language, "en");
        h.store.set_int(keys::tutmode, 1);
        h.store.set_int(keys::star_score, 57);
        h.store.set_int(keys::scene, 6);
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now("Main_Menu", errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        h.step(2);
    }
    void click(const std::string& path) { h.click(h.on_screen_canvas(h.obj(path))); }
    void escape() {
        h.push_key(SDL_SCANCODE_ESCAPE, true);
        h.push_key(SDL_SCANCODE_ESCAPE, false);
        h.step(1);
    }
};

TEST_F(MainMenuWindow, OnlyThePageInFrontMarksItsTab) {
    const std::string pages = "Canvas/Panel_settings/Pages/";
    click("Canvas/Menu/Button_settings");
    for (const char* tab : {"controls", "language", "sound"}) {
        click(std::string("Canvas/Panel_settings/Tab_") + tab);
        auto f = h.frame();
        for (const char* page : {"sound", "controls", "language"}) {
            SceneObject& mark = h.obj(pages + "Page_" + page + "/Tab_mark");
            bool lit = ink(f.get(), h.on_screen_canvas(mark), 40, 1, mark.sprite->color) > 20;
            EXPECT_EQ(lit, std::string(page) == tab) << "front: " << tab << ", mark of " << page;
        }
    }
}

TEST_F(MainMenuWindow, TheLanguageListOffersItsThreeChoicesAndTurkceReloadsTheMenuInTurkish) {
    click("Canvas/Menu/Button_settings");
    click("Canvas/Panel_settings/Tab_language");
    SceneObject& list = h.obj("Canvas/Panel_settings/Pages/Page_language/Language");
    click("Canvas/Panel_settings/Pages/Page_language/Language");
    ASSERT_EQ(h.front->pointer().open_dropdown.get(), &list);
    EXPECT_EQ(list.dropdown->options, (std::vector<std::string>{"-", "English", "Türkçe"}));
    auto options = option_rects(list, h.front->current_view());
    ASSERT_EQ(options.size(), 3u);
    // Every option lies on the screen where the player can reach it.
    for (const PixelRect& r : options) {
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.h, 720.0f);
    }
    h.click({options[2].x + options[2].w * 0.5f, options[2].y + options[2].h * 0.5f});
    h.step(1);
    EXPECT_EQ(h.store.get_string(keys::language), "tr");
    EXPECT_EQ(h.obj("Canvas/Menu/Button_play/Label").text->text, "OYNA");
    EXPECT_FALSE(h.obj("Canvas/Panel_settings").active_self());
    EXPECT_EQ(h.store.get_int(keys::star_score), 57);
    EXPECT_EQ(h.store.get_int(keys::scene), 6);
}

TEST_F(MainMenuWindow, QuittingAsksFirstWhileClosingTheWindowQuitsAtOnce) {
    escape();
    EXPECT_TRUE(h.obj("Canvas/Panel_quit").active_self());
    escape();  // the confirmation's own back: stay
    EXPECT_FALSE(h.obj("Canvas/Panel_quit").active_self());
    click("Canvas/Menu/Button_exit");
    ASSERT_TRUE(h.obj("Canvas/Panel_quit").active_self());
    click("Canvas/Panel_quit/Button_no");
    EXPECT_FALSE(h.obj("Canvas/Panel_quit").active_self());
    EXPECT_FALSE(h.app.quit_requested);
    click("Canvas/Menu/Button_exit");
    click("Canvas/Panel_quit/Button_yes");
    EXPECT_TRUE(h.app.quit_requested);

    // A first start: the player goes through the tutorial, picks a tilt mode and closes the window.
    FrontHarness other;
    std::vector<std::string> errors;
    other.store.set_string(keys::language, "en");
    ASSERT_TRUE(other.game->open_now("Main_Menu", errors));
    other.open_window();
    other.step(1);
    for (const char* next : {"Canvas/Tutorial_1/Button_next", "Canvas/Tutorial_2/Button_next", "Canvas/Gyro_panel/Mode_30",
                             "Canvas/Gyro_panel/Button_next"})
        other.click(other.on_screen_canvas(other.obj(next)));
    ASSERT_EQ(other.store.get_int(keys::tutmode), 1);
    int saves = other.store.saves;
    SDL_Event close{};
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_FALSE(other.front->step(1.0f / 60.0f));
    EXPECT_FALSE(other.obj("Canvas/Panel_quit").active_self()) << "closing asks nothing";
    // The dismissal and the mode wrote no save of their own: the end of the game keeps them.
    EXPECT_EQ(other.store.saves, saves + 1);
    EXPECT_EQ(other.store.get_int(keys::gyromode), 30);
}

}  // namespace

}  // namespace marbelo
