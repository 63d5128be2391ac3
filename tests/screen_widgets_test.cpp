// Labels with their own two texts, the back button Escape presses, and a scene's theme.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "front_harness.h"

namespace marbelo {

namespace {

const char* level_like = R"({"theme": 2, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {}},
  {"name": "Canvas", "children": [
    {"name": "Title", "text": {"text": "authored", "tr": "Duraklatıldı", "en": "Paused"}},
    {"name": "Only_tr", "text": {"text": "authored", "tr": "Devam"}},
    {"name": "Button_pause", "sprite": {"size": [100, 100], "ui": true},
     "button": {"back": true, "on_click": [{"target": "Canvas/Panel", "class": "GameObject", "operation": "SetActive", "argument": true}]}},
    {"name": "Panel", "active": false, "children": [
      {"name": "Button_continue", "button": {"back": true,
       "on_click": [{"target": "Canvas/Panel", "class": "GameObject", "operation": "SetActive", "argument": false}]}},
      {"name": "Button_other", "button": {"on_click": [{"target": "Canvas/Panel", "class": "GameObject", "operation": "SetActive", "argument": false}]}}
    ]}
  ]}
]})";

struct LabelCase {
    const char* language;
    const char* title;
    const char* only_tr;
};

class OwnTexts : public ::testing::TestWithParam<LabelCase> {};

TEST_P(OwnTexts, TheStoredLanguageChoosesWhenTheSceneStarts) {
    Harness h;
    h.store.set_string(keys::language, GetParam().language);
    h.load(level_like);
    EXPECT_EQ(h.obj("Canvas/Title").text->text, GetParam().title);
    EXPECT_EQ(h.obj("Canvas/Only_tr").text->text, GetParam().only_tr);
    // A later switch waits for the next start of a scene.
    h.store.set_string(keys::language, "en");
    h.frames(2);
    EXPECT_EQ(h.obj("Canvas/Title").text->text, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Languages, OwnTexts,
                         ::testing::Values(LabelCase{"tr", "Duraklatıldı", "Devam"}, LabelCase{"en", "Paused", "authored"},
                                           LabelCase{"", "authored", "authored"}, LabelCase{"de", "authored", "authored"}),
                         [](const auto& param_info) {
                             return std::string(*param_info.param.language ? param_info.param.language : "none");
                         });

TEST(BackButton, TheShownPanelsBackButtonWinsOverTheScreens) {
    Harness h;
    h.load(level_like);
    h.frames(1);
    EXPECT_TRUE(h.game->press_back());  // the pause button: the panel opens
    EXPECT_TRUE(h.obj("Canvas/Panel").active_self());
    EXPECT_TRUE(h.game->press_back());  // now the panel's continue
    EXPECT_FALSE(h.obj("Canvas/Panel").active_self());
    h.obj("Canvas/Button_pause").button->interactable = false;
    EXPECT_FALSE(h.game->press_back());
    EXPECT_FALSE(h.obj("Canvas/Panel").active_self());
    h.obj("Canvas/Button_pause").set_active(false);
    EXPECT_FALSE(h.game->press_back()) << "nothing shown is a back button";
}

TEST(BackButton, EscapeAndAGamepadsBPressItInTheWindow) {
    FrontHarness h;
    h.load(level_like);
    h.open_window();
    h.step(1);
    h.push_key(SDL_SCANCODE_ESCAPE, true);
    h.push_key(SDL_SCANCODE_ESCAPE, false);
    h.step(1);
    EXPECT_TRUE(h.obj("Canvas/Panel").active_self());
    h.press_pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(h.obj("Canvas/Panel").active_self());
}

TEST(SceneTheme, ASceneNamesItsWorldAndAnythingButOneOrTwoIsRefused) {
    Harness h;
    h.load(level_like);
    EXPECT_EQ(h.game->theme(), 2);
    h.load(R"({"objects": []})");
    EXPECT_EQ(h.game->theme(), 1);
    for (const char* bad : {R"({"theme": 3, "objects": []})", R"({"theme": "2", "objects": []})"}) {
        auto errors = h.load_errors(bad);
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find("theme: expected 1 or 2"), std::string::npos) << errors[0];
    }
    auto errors = h.load_errors(R"({"objects": [{"name": "A", "text": {"tr": 5}}, {"name": "B", "button": {"back": 1}}]})");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("tr: expected a string"), std::string::npos) << errors[0];
}

}  // namespace

}  // namespace marbelo
