// The start of the game headless: launch defaults, the loading messages and their timing,
// localised labels, both language switches, the sound toggle, the tutorial and the tabs.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "harness.h"

namespace marbelo {

namespace {

// Scene names resolve against the shipped build list; these fixtures only pretend to be there.
const char* start_scene = R"({"objects": [
  {"name": "Starter", "components": [{"class": "Start_Language"}]}
]})";

const char* loading_scene = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "Message", "text": "authored"}]},
  {"name": "Ball", "components": [{"class": "Loading_Ball"}]},
  {"name": "Loader", "components": [{"class": "Loading_Text", "fields": {"loading_text": "Canvas/Message"}}]}
]})";

const char* menu_scene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Play", "text": "play"}, {"name": "Shop", "text": "shop"}, {"name": "Quit", "text": "quit"},
    {"name": "Language", "dropdown": {"value": 0, "options": ["-", "English", "Türkçe"],
     "on_changed": [{"target": "Canvas/Language", "class": "Language_2", "operation": "Lang_select"}]},
     "components": [{"class": "Language_2"}]},
    {"name": "Sound", "toggle": {"on": true,
     "on_changed": [{"target": "Canvas/Sound", "class": "Settings", "operation": "Setting_audio"}]},
     "components": [{"class": "Settings"}]}
  ]},
  {"name": "Texts", "components": [{"class": "Language_Manager", "fields": {
    "all_text": ["Canvas/Play", "Canvas/Shop", "Canvas/Quit"],
    "all_content_tr": ["OYNA", "MAĞAZA"],
    "all_content_en": ["PLAY", "SHOP", "QUIT"]}}]}
]})";

struct MenusTest : ::testing::Test {
    Harness h;
    std::string text(const std::string& path) { return h.obj(path).text->text; }
    int saves() const { return h.store.saves; }
};

TEST_F(MenusTest, EveryLaunchStartsInEnglishWithTheDefaultSkinAndSaves) {
    h.store.set_string(keys::language, "tr");
    h.store.set_string(keys::main_sc, "Select_3");
    h.store.set_int(keys::star_score, 40);
    h.load(start_scene);
    h.frames(1);
    EXPECT_EQ(h.store.get_string(keys::language), "en");
    EXPECT_EQ(h.store.get_string(keys::main_sc), "Select_0");
    EXPECT_EQ(h.store.get_int(keys::star_score), 40);
    EXPECT_EQ(saves(), 1);
}

TEST_F(MenusTest, TheStartSceneOpensTheLoadingScreenAfterFourSecondsOfGameTime) {
    h.load(start_scene);
    h.frames(1);
    h.game->set_time_scale(0.0f);
    h.frames(600);  // ten seconds of real time, none of game time
    EXPECT_EQ(h.game->scene_name(), "Test");
    h.game->set_time_scale(1.0f);
    h.frames(60 * 4 - 2);
    EXPECT_EQ(h.game->scene_name(), "Test");
    h.frames(3);
    EXPECT_EQ(h.game->scene_name(), "Loading");
}

struct LoadingCase {
    const char* language;
    std::vector<std::string> messages;  // at 0, 2, 4 and 6 seconds
};

class LoadingMessages : public MenusTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(LoadingMessages, FollowTwoSecondsApartAndTheMenuOpensWithTheLast) {
    h.store.set_string(keys::language, GetParam().language);
    h.load(loading_scene);
    h.frames(1);
    EXPECT_EQ(text("Canvas/Message"), GetParam().messages[0]);
    // The language is read once: switching now changes nothing on this screen.
    h.store.set_string(keys::language, std::string(GetParam().language) == "tr" ? "en" : "tr");
    int done = 1;  // frames since the scene started
    auto run_to = [&](int frame) {
        h.frames(frame - done);
        done = frame;
    };
    for (int step = 1; step <= 3; ++step) {
        run_to(step * 120 - 2);
        EXPECT_EQ(text("Canvas/Message"), GetParam().messages[step - 1]) << "just before " << 2 * step << " s";
        EXPECT_FALSE(h.game->has_pending_scene());
        if (step == 3) break;
        run_to(step * 120 + 2);
        EXPECT_EQ(text("Canvas/Message"), GetParam().messages[step]) << "at " << 2 * step << " s";
    }
    // The last message and the request for the menu come in the same step.
    while (!h.game->has_pending_scene() && done < 400) run_to(done + 1);
    EXPECT_NEAR(done, 361, 2);
    EXPECT_EQ(text("Canvas/Message"), GetParam().messages[3]);
    run_to(done + 1);
    EXPECT_EQ(h.game->scene_name(), "Main_Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LoadingMessages,
    ::testing::Values(LoadingCase{"tr", {"MERHABA!", "YILDIZLAR GELİYOR...", "TOP YÜKLENİYOR...", "MENÜ YÜKLENİYOR..."}},
                      LoadingCase{"en", {"HELLO!", "STARS ARE COMING...", "BALL LOADING...", "LOADING MENU..."}}),
    [](const auto& param_info) { return std::string(param_info.param.language); });

TEST_F(MenusTest, AnUnknownLanguageLeavesTheLoadingScreenAsAuthoredAndNeverOpensTheMenu) {
    h.store.set_string(keys::language, "de");
    h.load(loading_scene);
    h.frames(60 * 10);
    EXPECT_EQ(text("Canvas/Message"), "authored");
    EXPECT_EQ(h.game->scene_name(), "Test");
}

TEST_F(MenusTest, TheLoadingBallTurnsTenDegreesPerSecondOfGameTime) {
    h.store.set_string(keys::language, "en");
    h.load(loading_scene);
    h.frames(60);
    EXPECT_NEAR(h.obj("Ball").rotation(), 10.0f, 0.05f);
    h.game->set_time_scale(0.0f);
    h.frames(30);
    EXPECT_NEAR(h.obj("Ball").rotation(), 10.0f, 0.05f);
}

TEST_F(MenusTest, LabelsFollowTheLanguageAndAShortListLeavesTheRestAsAuthored) {
    h.store.set_string(keys::language, "tr");
    h.load(menu_scene);
    h.frames(1);
    EXPECT_EQ(text("Canvas/Play"), "OYNA");
    EXPECT_EQ(text("Canvas/Shop"), "MAĞAZA");
    EXPECT_EQ(text("Canvas/Quit"), "quit");
    EXPECT_EQ(h.store.get_int(keys::audio_state), 1);
    EXPECT_EQ(saves(), 0);

    h.store.set_string(keys::language, "");
    h.load(menu_scene);
    h.frames(1);
    EXPECT_EQ(text("Canvas/Play"), "play");
}

TEST_F(MenusTest, TheNewGameResetLeavesOnlyTheLanguageAndTheDefaultSkin) {
    h.store.set_string(keys::language, "en");
    h.store.set_int(keys::star_score, 120);
    h.store.set_int(keys::scene, 9);
    h.store.set_int(keys::tutmode, 1);
    h.store.set_string("Select_2", "True");
    h.load(menu_scene);
    h.frames(1);
    std::string error;
    ASSERT_TRUE(h.game->call(h.obj("Texts"), "Language_Manager", "Set_tr", {}, error)) << error;
    std::map<std::string, MemoryStore::Value, std::less<>> expected{{keys::language, std::string("tr")},
                                                                    {keys::main_sc, std::string("Select_0")}};
    EXPECT_EQ(h.store.values(), expected);
    EXPECT_EQ(saves(), 1);
    h.frames(1);
    EXPECT_EQ(h.game->scene_name(), "Loading");
}

TEST_F(MenusTest, TheDropdownSwitchesLanguageKeepingTheSavedGame) {
    h.store.set_string(keys::language, "en");
    h.store.set_int(keys::star_score, 33);
    h.store.set_int(keys::scene, 4);
    h.load(menu_scene);
    h.frames(1);
    SceneObject& dropdown = h.obj("Canvas/Language");

    ASSERT_TRUE(h.game->set_dropdown(dropdown, 0));
    std::string error;
    ASSERT_TRUE(h.game->call(dropdown, "Language_2", "Lang_select", {}, error)) << error;
    EXPECT_FALSE(h.game->has_pending_scene());
    EXPECT_EQ(saves(), 0);

    ASSERT_TRUE(h.game->set_dropdown(dropdown, 2));
    EXPECT_EQ(h.store.get_string(keys::language), "tr");
    EXPECT_EQ(h.store.get_int(keys::star_score), 33);
    EXPECT_EQ(h.store.get_int(keys::scene), 4);
    EXPECT_EQ(saves(), 1);
    ASSERT_FALSE(h.app.log_lines.empty());
    EXPECT_EQ(h.app.log_lines.back(), "tr");
    h.frames(1);
    EXPECT_EQ(h.game->scene_name(), "Main_Menu");
}

TEST_F(MenusTest, TheSoundToggleStoresItsStateWithoutSavingAndLogsIt) {
    h.store.set_string(keys::language, "en");
    h.load(menu_scene);
    h.frames(1);
    ASSERT_TRUE(h.game->set_toggle(h.obj("Canvas/Sound"), false));
    EXPECT_EQ(h.store.get_int(keys::audio_state), 0);
    EXPECT_EQ(h.app.log_lines.back(), "False");
    ASSERT_TRUE(h.game->set_toggle(h.obj("Canvas/Sound"), true));
    EXPECT_EQ(h.store.get_int(keys::audio_state), 1);
    EXPECT_EQ(h.app.log_lines.back(), "True");
    EXPECT_EQ(saves(), 0);
}

const char* tutorial_scene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Tutorial_1", "active": false}, {"name": "Tutorial_2", "active": true},
    {"name": "Gyro_panel", "active": false}
  ]},
  {"name": "Tutorial", "components": [{"class": "Tutorial_Manager", "fields": {
    "Tutorial_1": "Canvas/Tutorial_1", "Tutorial_2": "Canvas/Tutorial_2", "Gyro_panel": "Canvas/Gyro_panel"}}]}
]})";

TEST_F(MenusTest, TheTutorialShowsUntilDismissedOnce) {
    for (int tutmode : {0, 2}) {
        h.store.set_int(keys::tutmode, tutmode);
        h.load(tutorial_scene);
        h.frames(1);
        EXPECT_TRUE(h.obj("Canvas/Tutorial_1").active_self()) << tutmode;
        EXPECT_TRUE(h.obj("Canvas/Tutorial_2").active_self()) << "authored state kept";
        EXPECT_FALSE(h.obj("Canvas/Gyro_panel").active_self()) << "authored state kept";
    }
    std::string error;
    ASSERT_TRUE(h.game->call(h.obj("Tutorial"), "Tutorial_Manager", "Tut_off", {}, error)) << error;
    EXPECT_EQ(h.store.get_int(keys::tutmode), 1);
    EXPECT_TRUE(h.obj("Canvas/Tutorial_1").active_self()) << "the panels' own buttons close them";
    h.load(tutorial_scene);
    h.frames(1);
    EXPECT_FALSE(h.obj("Canvas/Tutorial_1").active_self());
    EXPECT_FALSE(h.obj("Canvas/Tutorial_2").active_self());
    EXPECT_FALSE(h.obj("Canvas/Gyro_panel").active_self());
}

TEST_F(MenusTest, ATabClickBringsItsPanelToTheFrontAndHidesNothing) {
    h.load(R"({"objects": [
      {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
      {"name": "Tabs", "components": [{"class": "Tabs", "fields": {"Tab_1": "Pages/A", "Tab_2": "Pages/B", "Tab_3": "Pages/C"}}]}
    ]})");
    h.frames(1);
    auto order = [&] {
        std::string s;
        for (auto& c : h.obj("Pages").children()) s += c->name;
        return s;
    };
    std::string error;
    ASSERT_TRUE(h.game->call(h.obj("Tabs"), "Tabs", "Tab_1_click", {}, error)) << error;
    EXPECT_EQ(order(), "BCA");
    ASSERT_TRUE(h.game->call(h.obj("Tabs"), "Tabs", "Tab_2_click", {}, error));
    EXPECT_EQ(order(), "CAB");
    ASSERT_TRUE(h.game->call(h.obj("Tabs"), "Tabs", "Tab_2_click", {}, error));
    EXPECT_EQ(order(), "CAB");
    for (auto& c : h.obj("Pages").children()) EXPECT_TRUE(c->active_self());
}

}  // namespace

}  // namespace marbelo
