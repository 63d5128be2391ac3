// The shop headless: prices and refusals, skins bought and selected across visits, the balance
// guard; the second theme's button; the selected skin on the ball.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "economy/ball_selection.h"
#include "harness.h"
#include "case_names.h"

namespace marbelo {

namespace {

const char* shop_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {}},
  {"name": "Audio_Click", "audio": {"sound": "click"}},
  {"name": "Shop", "components": [{"class": "Shop_Manager"}]},
  {"name": "Canvas", "children": [
    {"name": "Skin_0", "children": [
      {"name": "Buy_0", "active": false, "button": {}, "components": [{"class": "Active_State"}]},
      {"name": "Select_0", "tag": "Select", "children": [{"name": "Label", "text": "authored"}],
       "button": {"on_click": [{"target": "Canvas/Skin_0/Select_0", "class": "Active_State", "operation": "Who_change"}]},
       "components": [{"class": "Active_State"}]}
    ]},
    {"name": "Skin_1", "children": [
      {"name": "Buy_1", "button": {"on_click": [{"target": "Canvas/Skin_1/Buy_1", "class": "Shop_Manager", "operation": "Buy_ball", "argument": 20}]},
       "components": [{"class": "Shop_Manager"}, {"class": "Active_State"}]},
      {"name": "Select_1", "tag": "Select", "children": [{"name": "Label", "text": "authored"}],
       "button": {"on_click": [{"target": "Canvas/Skin_1/Select_1", "class": "Active_State", "operation": "Who_change"}]},
       "components": [{"class": "Active_State"}]}
    ]}
  ]}
]})";

struct ShopTest : ::testing::Test {
    Harness h;
    void open_shop() {
        h.load(shop_scene, 24);
        h.frames(1);
    }
    void call(const std::string& path, const std::string& cls, const std::string& op, FieldValue arg = {}) {
        std::string error;
        ASSERT_TRUE(h.game->call(h.obj(path), cls, op, arg, error)) << error;
    }
    int clicks() const { return static_cast<int>(std::count(h.audio.played.begin(), h.audio.played.end(), "click")); }
};

struct PowerCase {
    const char* operation;
    int32_t price;
    const char* stock;
};

class PowerPrices : public ShopTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerPrices, TheExactPriceBuysAndOneStarLessOnlyClicks) {
    const PowerCase& p = GetParam();
    h.store.set_int(keys::star_score, p.price - 1);
    h.store.set_int(p.stock, 2);
    open_shop();
    int saves = h.store.saves;
    call("Shop", "Shop_Manager", p.operation);
    EXPECT_EQ(h.store.get_int(keys::star_score), p.price - 1);
    EXPECT_EQ(h.store.get_int(p.stock), 2);
    EXPECT_EQ(h.store.saves, saves);
    EXPECT_EQ(clicks(), 1);

    h.store.set_int(keys::star_score, p.price);
    call("Shop", "Shop_Manager", p.operation);
    EXPECT_EQ(h.store.get_int(keys::star_score), 0);
    EXPECT_EQ(h.store.get_int(p.stock), 3);
    EXPECT_EQ(h.store.saves, saves + 1);
    EXPECT_EQ(h.app.log_lines.back(), "satıldı");
    EXPECT_EQ(clicks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Shop, PowerPrices,
                         ::testing::Values(PowerCase{"Buy_bomb_power", 5, keys::bomb_stock},
                                           PowerCase{"Buy_infinity_power", 10, keys::infinity_stock},
                                           PowerCase{"Buy_heart_power", 5, keys::heart_stock},
                                           PowerCase{"Buy_hint_power", 8, keys::hint_stock}),
                         [](const auto& param_info) { return std::string(param_info.param.operation); });

TEST_F(ShopTest, ANegativeBalanceReadsZeroAfterTheFirstTickWithoutASave) {
    h.store.set_int(keys::star_score, -3);
    h.load(shop_scene, 24);
    int saves = h.store.saves;
    h.frames(1);
    EXPECT_EQ(h.store.get_int(keys::star_score), 0);
    EXPECT_EQ(h.store.saves, saves + 0) << "only the buttons' own disable steps may save";
}

TEST_F(ShopTest, ABoughtSkinShowsItsSelectButtonAndStaysBoughtOnTheNextVisit) {
    h.store.set_string(keys::language, "en");
    h.store.set_string(keys::main_sc, "Select_0");
    h.store.set_int(keys::star_score, 25);
    open_shop();
    // First visit: no visibility keys yet, the layout decides (both buttons of skin 1 shown).
    EXPECT_TRUE(h.obj("Canvas/Skin_1/Select_1").active_self());
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0/Label").text->text, "authored");

    h.obj("Canvas/Skin_1/Select_1").set_active(false);  // the layout a player first sees
    ASSERT_TRUE(h.game->press(h.obj("Canvas/Skin_1/Buy_1")));
    EXPECT_EQ(h.store.get_int(keys::star_score), 5);
    EXPECT_FALSE(h.obj("Canvas/Skin_1/Buy_1").active_self());
    EXPECT_TRUE(h.obj("Canvas/Skin_1/Select_1").active_self());
    EXPECT_EQ(h.store.get_string("Buy_1"), "False");
    EXPECT_EQ(h.app.log_lines.back(), "satıldı");
    EXPECT_EQ(h.store.get_string(keys::main_sc), "Select_0") << "bought, not selected";

    open_shop();  // leaving wrote "True" for the shown select buttons
    EXPECT_FALSE(h.obj("Canvas/Skin_1/Buy_1").active_self());
    EXPECT_TRUE(h.obj("Canvas/Skin_1/Select_1").active_self());
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1/Label").text->text, "SELECT");
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0/Label").text->text, "SELECTED");
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0").tag, "Selected");
}

TEST_F(ShopTest, TooFewStarsForASkinOnlyClicks) {
    h.store.set_int(keys::star_score, 19);
    open_shop();
    int saves = h.store.saves;
    ASSERT_TRUE(h.game->press(h.obj("Canvas/Skin_1/Buy_1")));
    EXPECT_TRUE(h.obj("Canvas/Skin_1/Buy_1").active_self());
    EXPECT_EQ(h.store.get_int(keys::star_score), 19);
    EXPECT_EQ(h.store.saves, saves);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ShopTest, SelectingASkinMovesTheMarkAndSavesTheChoice) {
    h.store.set_string(keys::language, "tr");
    h.store.set_string(keys::main_sc, "Select_0");
    h.store.set_string("Select_0", "True");
    h.store.set_string("Select_1", " true ");
    open_shop();
    int saves = h.store.saves;
    ASSERT_TRUE(h.game->press(h.obj("Canvas/Skin_1/Select_1")));
    EXPECT_EQ(h.store.get_string(keys::main_sc), "Select_1");
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1/Label").text->text, "SEÇİLDİ");
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1").tag, "Selected");
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0/Label").text->text, "SEÇ");
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0").tag, "Select");
    EXPECT_EQ(h.store.saves, saves + 1);
    EXPECT_EQ(h.app.log_lines.back(), "Select_1");

    ASSERT_TRUE(h.game->press(h.obj("Canvas/Skin_1/Select_1")));  // again: nothing changes
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1/Label").text->text, "SEÇİLDİ");
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1").tag, "Selected");
}

TEST_F(ShopTest, WithoutTheSelectedButtonShownWhoChangeOnlyClicks) {
    h.store.set_string(keys::language, "en");
    h.store.set_string(keys::main_sc, "Select_9");
    open_shop();
    int saves = h.store.saves;
    ASSERT_TRUE(h.game->press(h.obj("Canvas/Skin_1/Select_1")));
    EXPECT_EQ(h.store.get_string(keys::main_sc), "Select_9");
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1/Label").text->text, "authored");
    EXPECT_EQ(h.store.saves, saves);
    EXPECT_EQ(clicks(), 1);
}

struct VisibilityCase {
    const char* stored;
    bool shown;
    bool labelled;  // the rest of the start step ran
};

class StoredVisibility : public ShopTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(StoredVisibility, OnlyTrueOrFalseTextDecidesAndLabels) {
    h.store.set_string(keys::language, "en");
    h.store.set_string(keys::main_sc, "Select_0");
    h.store.set_string("Select_1", GetParam().stored);
    open_shop();
    SceneObject& button = h.obj("Canvas/Skin_1/Select_1");
    EXPECT_EQ(button.active_self(), GetParam().shown);
    EXPECT_EQ(h.obj("Canvas/Skin_1/Select_1/Label").text->text, GetParam().labelled ? "SELECT" : "authored");
}

INSTANTIATE_TEST_SUITE_P(Shop, StoredVisibility,
                         ::testing::Values(VisibilityCase{"True", true, true}, VisibilityCase{"FALSE", false, true},
                                           VisibilityCase{"  false\t", false, true}, VisibilityCase{"", true, false},
                                           VisibilityCase{"yes", true, false}, VisibilityCase{"Truely", true, false}),
                         [](const auto& param_info) { return "stored_" + name_part(param_info.param.stored); });

TEST_F(ShopTest, AnUnknownLanguageNeitherLabelsNorTagsTheSelection) {
    h.store.set_string(keys::language, "");
    h.store.set_string(keys::main_sc, "Select_0");
    h.store.set_string("Select_0", "True");
    open_shop();
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0/Label").text->text, "authored");
    EXPECT_EQ(h.obj("Canvas/Skin_0/Select_0").tag, "Select");
}

const char* theme_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {},
   "components": [{"class": "Scene_Manager", "fields": {"buttons": ["Levels/11", "Levels/12", "Levels/13"]}}]},
  {"name": "Levels", "children": [
    {"name": "11", "button": {}, "children": [{"name": "Open"}, {"name": "Lock"}]},
    {"name": "12", "button": {}, "children": [{"name": "Open"}, {"name": "Lock"}]},
    {"name": "13", "button": {}, "children": [{"name": "Open"}, {"name": "Lock"}]}
  ]},
  {"name": "Theme_2", "button": {"interactable": false}, "children": [
    {"name": "Face"}, {"name": "Lock"}, {"name": "Count", "text": ""}, {"name": "Buy"},
    {"name": "Frame"}, {"name": "Open", "active": false}
  ]},
  {"name": "Theme", "components": [{"class": "Theme_Manager", "fields": {"Theme_2_Collect": "Theme_2/Count", "Theme_2": "Theme_2"}}]}
]})";

struct ThemeTest : ShopTest {
    void open_map() {
        h.load(theme_scene, 23);
        h.frames(1);
    }
    bool locked_look() {
        SceneObject& t = h.obj("Theme_2");
        return !t.button->interactable && t.child(1)->active_self() && t.child(2)->active_self() &&
               t.child(3)->active_self() && !t.child(5)->active_self();
    }
    bool unlocked_look() {
        SceneObject& t = h.obj("Theme_2");
        return t.button->interactable && !t.child(1)->active_self() && !t.child(2)->active_self() &&
               !t.child(3)->active_self() && t.child(5)->active_self() && t.child(0)->active_self() &&
               t.child(4)->active_self();
    }
};

TEST_F(ThemeTest, TwentyFourCoinsStayLockedAndTwentyFiveOpenAtTheFirstTick) {
    h.store.set_int(keys::g_coin, 24);
    open_map();
    EXPECT_EQ(h.obj("Theme_2/Count").text->text, "24/25");
    EXPECT_TRUE(locked_look());
    EXPECT_EQ(h.store.get_int(keys::theme_2_state), 0);

    h.store.set_int(keys::g_coin, 25);
    h.load(theme_scene, 23);
    int saves = h.store.saves;
    h.frames(1);
    EXPECT_TRUE(unlocked_look());
    EXPECT_EQ(h.store.get_int(keys::theme_2_state), 1);
    EXPECT_GT(h.store.saves, saves);
    EXPECT_EQ(h.obj("Theme_2/Count").text->text, "25/25");
}

TEST_F(ThemeTest, CoinsAboveTheGoalShowAsTheyAre) {
    h.store.set_int(keys::g_coin, 31);
    open_map();
    EXPECT_EQ(h.obj("Theme_2/Count").text->text, "31/25");
}

struct BuyThemeCase {
    int32_t balance;
    int32_t scene_before;
    int32_t scene_after;
    bool bought;
};

class BuyTheme : public ThemeTest, public ::testing::WithParamInterface<BuyThemeCase> {};

TEST_P(BuyTheme, CostsTwoHundredFiftyAndNeverLowersProgress) {
    const BuyThemeCase& c = GetParam();
    h.store.set_int(keys::star_score, c.balance);
    h.store.set_int(keys::scene, c.scene_before);
    open_map();
    int saves = h.store.saves;
    call("Theme", "Theme_Manager", "Buy_Theme");
    EXPECT_EQ(h.store.get_int(keys::scene), c.scene_after);
    EXPECT_EQ(h.store.get_int(keys::star_score), c.bought ? c.balance - 250 : c.balance);
    EXPECT_EQ(h.store.get_int(keys::theme_2_state), c.bought ? 1 : 0);
    EXPECT_EQ(h.store.saves, c.bought ? saves + 1 : saves);
    EXPECT_TRUE(h.audio.played.empty()) << "the theme buy plays no click";
    // The level buttons follow at once, before the next frame.
    bool twelve_open = c.scene_after + 1 >= 12;
    EXPECT_EQ(h.obj("Levels/12").button->interactable, twelve_open);
    EXPECT_EQ(h.obj("Levels/12/Lock").active_self(), !twelve_open);
    h.frames(1);
    EXPECT_EQ(unlocked_look(), c.bought);
}

INSTANTIATE_TEST_SUITE_P(Theme, BuyTheme,
                         ::testing::Values(BuyThemeCase{250, 5, 11, true}, BuyThemeCase{300, 15, 15, true},
                                           BuyThemeCase{249, 5, 5, false}, BuyThemeCase{250, 0, 11, true}),
                         [](const auto& param_info) {
                             return name_part(param_info.param.balance) + "_stars_at_scene_" + name_part(param_info.param.scene_before);
                         });

const char* ball_scene = R"({"objects": [
  {"name": "Skins", "active": false, "children": [
    {"name": "Plain", "sprite": {"shape": "circle", "color": [1, 1, 1, 1]}},
    {"name": "Striped", "sprite": {"shape": "circle", "color": [0.9, 0.2, 0.2, 1]}, "children": [
      {"name": "Stripe", "position": [0, 0.1], "sprite": {"size": [1, 0.2], "color": [1, 1, 1, 1], "order": 11}}]}
  ]},
  {"name": "ball", "scale": [0.5, 0.5], "sprite": {"shape": "circle", "size": [1, 1], "color": [0.5, 0.5, 0.5, 1], "order": 10},
   "components": [{"class": "Ball_selection", "fields": {
     "balls_name": ["Select_0", "Select_1"], "balls": ["Skins/Plain", "Skins/Striped"]}}]}
]})";

TEST_F(ShopTest, TheBallWearsTheSelectedSkinAndKeepsItsOwnLookOtherwise) {
    h.store.set_string(keys::main_sc, "Select_1");
    h.load(ball_scene, 3);
    h.frames(2);
    SceneObject& ball = h.obj("ball");
    EXPECT_FLOAT_EQ(ball.sprite->color.r, 0.9f);
    EXPECT_EQ(ball.sprite->sorting_order, 10);
    ASSERT_EQ(ball.child_count(), 1u);
    EXPECT_TRUE(ball.child(0)->active_in_hierarchy());
    EXPECT_NEAR(ball.child(0)->position().y, 0.05f, 1e-5f) << "placed in the ball's own space";

    for (const char* other : {"Select_7", ""}) {
        h.store.set_string(keys::main_sc, other);
        h.load(ball_scene, 3);
        h.frames(2);
        EXPECT_FLOAT_EQ(h.obj("ball").sprite->color.r, 0.5f) << other;
        EXPECT_EQ(h.obj("ball").child_count(), 0u);
    }
}

// Every skin the shop sells is one the ball of every shipped level knows how to wear.
TEST(ShippedSkins, EveryLevelsBallWearsEachSkinTheShopSells) {
    Harness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Shop", errors));
    StringList sold;
    for (auto& entry : h.obj("Canvas/Skins").children())
        if (SceneObject* select = entry->child(1)) sold.push_back(select->name);
    ASSERT_GE(sold.size(), 6u);
    EXPECT_EQ(sold[0], "Select_0");

    for (int level = 1; level <= 20; ++level) {
        std::string scene = "Level_" + std::to_string(level);
        for (const std::string& skin : sold) {
            h.store.set_string(keys::main_sc, skin);
            ASSERT_TRUE(h.game->open_now(scene, errors)) << scene;
            h.frames(1);
            auto* found = h.obj("ball").get<Ball_selection>();
            ASSERT_TRUE(found) << scene << ": its ball wears no skin";
            const Ball_selection& selection = *found;
            ASSERT_EQ(selection.balls_name, sold) << scene << ": the ball's skins are not the shop's";
            auto at = std::find(selection.balls_name.begin(), selection.balls_name.end(), skin);
            SceneObject* look = selection.balls[static_cast<size_t>(at - selection.balls_name.begin())].get();
            ASSERT_TRUE(look && look->sprite) << scene << " " << skin;
            const Color& worn = h.obj("ball").sprite->color;
            EXPECT_EQ(std::tie(worn.r, worn.g, worn.b), std::tie(look->sprite->color.r, look->sprite->color.g,
                                                                 look->sprite->color.b))
                << scene << " does not draw " << skin;
        }
    }
}

}  // namespace

}  // namespace marbelo
