// The power-ups in the test level "Powers": what each use spends and saves, and what it does
// when the stock is empty, pressed twice, or used without a game over.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "economy/power_wall.h"
#include "economy/powers_management.h"
#include "flow/grade.h"
#include "harness.h"
#include "case_names.h"

namespace marbelo {

namespace {

const std::string pieces_set = std::string(MARBELO_TEST_DATA) + "/pieces";

struct PowersLevel : ::testing::Test {
    Harness h{pieces_set};

    void open(const std::string& scene = "Powers") {
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(scene, errors)) << (errors.empty() ? "" : errors[0]);
        h.frames(1);
    }
    Powers_Management& powers() { return h.get<Powers_Management>("Main Camera"); }
    void press(const std::string& button) { ASSERT_TRUE(h.game->press(h.obj(button))); }
};

struct EmptyUse {
    const char* name;
    const char* button;
    const char* stock;
};

class EmptyStock : public PowersLevel, public ::testing::WithParamInterface<EmptyUse> {};

TEST_P(EmptyStock, WritesNothingAndShowsNothing) {
    open();
    h.obj("ball").set_position({1.0f, 1.0f, 0.0f});
    int saves = h.store.saves;
    press(GetParam().button);
    h.frames(1);
    EXPECT_FALSE(h.store.has(GetParam().stock));
    EXPECT_EQ(h.store.saves, saves);
    EXPECT_FALSE(powers().wall_state);
    EXPECT_FALSE(powers().infinity_state);
    EXPECT_FALSE(powers().hint_state);
    EXPECT_FALSE(h.obj("Canvas/Panel_Hint").active_self());
    EXPECT_FALSE(h.obj("Canvas/Tutorial_image").active_self());
    EXPECT_FLOAT_EQ(h.obj("ball").position().x, 1.0f);
    EXPECT_FALSE(h.obj("ball/Revive_effect").active_self());
}

INSTANTIATE_TEST_SUITE_P(PowerUps, EmptyStock,
                         ::testing::Values(EmptyUse{"bomb", "Canvas/Button_pups_1", keys::bomb_stock},
                                           EmptyUse{"heart", "Canvas/Button_pups_2", keys::heart_stock},
                                           EmptyUse{"hint", "Canvas/Button_pups_3", keys::hint_stock},
                                           EmptyUse{"infinity", "Canvas/Button_pups_4", keys::infinity_stock},
                                           EmptyUse{"bomb_button", "Bomb_button", keys::bomb_stock}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PowersLevel, TwoManagerBombPressesSpendTwoAndOneTapDisarms) {
    h.store.set_int(keys::bomb_stock, 3);
    open();
    int saves = h.store.saves;
    press("Canvas/Button_pups_1");
    press("Canvas/Button_pups_1");
    EXPECT_EQ(h.store.get_int(keys::bomb_stock), 1);
    EXPECT_EQ(h.store.saves, saves + 2);
    h.game->tap(h.obj("Barrier_A"));
    h.frames(1);
    EXPECT_EQ(h.game->find("Barrier_A"), nullptr);
    EXPECT_FALSE(powers().wall_state);
    h.game->tap(h.obj("Barrier_B"));
    h.frames(1);
    EXPECT_NE(h.game->find("Barrier_B"), nullptr);
    EXPECT_EQ(h.store.get_int(keys::bomb_stock), 1);
}

TEST_F(PowersLevel, TheDustPlaysWhereTheBarrierStood) {
    h.store.set_int(keys::bomb_stock, 1);
    open();
    SceneObject& dust = h.obj("Powder");
    ASSERT_TRUE(dust.sprite && dust.animator);
    EXPECT_FALSE(dust.sprite->enabled);
    press("Canvas/Button_pups_1");
    h.game->tap(h.obj("Barrier_B"));
    EXPECT_TRUE(dust.sprite->enabled);
    EXPECT_TRUE(dust.animator->enabled);
    EXPECT_FLOAT_EQ(dust.position().x, 4.0f);
    // It puffs up and fades away, leaving no pale disc where the bricks were.
    h.frames(12);
    EXPECT_GT(dust.sprite->color.a, 0.4f) << "0.2 s on, the puff shows";
    h.frames(60);
    EXPECT_EQ(dust.sprite->color.a, 0.0f) << "1.2 s on, it has faded";
}

TEST_F(PowersLevel, TheBombButtonArmsOncePerSceneAndStartsItsCueAfterASecond) {
    h.store.set_int(keys::bomb_stock, 4);
    open();
    SceneObject& icon = h.obj("Canvas/Button_pups_1");
    ASSERT_TRUE(icon.animator);
    h.frames(55);
    EXPECT_FALSE(icon.animator->enabled);
    h.frames(10);
    EXPECT_TRUE(icon.animator->enabled);
    h.frames(10);
    EXPECT_NE(icon.rotation(), 0.0f) << "the cue moves the button";
    int saves = h.store.saves;
    press("Bomb_button");
    press("Bomb_button");
    EXPECT_EQ(h.store.get_int(keys::bomb_stock), 3);
    EXPECT_EQ(h.store.saves, saves + 1);
    EXPECT_TRUE(powers().wall_state);
    EXPECT_TRUE(h.get<Power_Wall>("Bomb_button").wall_state);
    EXPECT_TRUE(h.obj("Wall_tutorial").active_self());
    EXPECT_FALSE(icon.animator->enabled);
    EXPECT_FLOAT_EQ(icon.rotation(), 0.0f) << "the stopped cue gives the button its pose back";
    h.frames(10);
    EXPECT_FLOAT_EQ(icon.rotation(), 0.0f);
}

TEST_F(PowersLevel, ASecondInfinityPressDuringARunSpendsNothing) {
    h.store.set_int(keys::infinity_stock, 2);
    open();
    int saves = h.store.saves;
    press("Canvas/Button_pups_4");
    h.frames(30);
    float left = powers().infinity_time;
    press("Canvas/Button_pups_4");
    EXPECT_EQ(h.store.get_int(keys::infinity_stock), 1);
    EXPECT_EQ(h.store.saves, saves + 1);
    EXPECT_FLOAT_EQ(powers().infinity_time, left);
}

struct CountdownCase {
    float time_left;
    const char* label;
};

class Countdown : public PowersLevel, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, LabelStepsAtTheHalfSeconds) {
    open();
    powers().infinity_state = true;
    powers().infinity_time = GetParam().time_left;
    h.frames(1, 0.0f);  // a frame of no game time shows the value as it is
    EXPECT_EQ(h.obj("Canvas/Text_Infinity_time").text->text, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(PowerUps, Countdown,
                         ::testing::Values(CountdownCase{5.0f, "5"}, CountdownCase{4.5f, "5"},
                                           CountdownCase{4.4999f, "4"}, CountdownCase{3.5f, "4"},
                                           CountdownCase{1.2f, "1"}, CountdownCase{0.5f, "1"},
                                           CountdownCase{0.4999f, "0"}, CountdownCase{0.01f, "0"}),
                         [](const auto& param_info) { return name_part(param_info.param.time_left) + "_seconds_left"; });

TEST_F(PowersLevel, AStockLabelWrittenOverShowsTheStockAgainAtTheNextTick) {
    h.store.set_int(keys::bomb_stock, 3);
    open();
    SceneObject& bombs = h.obj("Canvas/Button_pups_1/Label");
    EXPECT_EQ(bombs.text->text, "3");
    bombs.text->text = "9";
    h.frames(1);
    EXPECT_EQ(bombs.text->text, "3");
    h.store.set_int(keys::bomb_stock, 12);
    h.frames(1);
    EXPECT_EQ(bombs.text->text, "12");
}

TEST_F(PowersLevel, TheLabelsLeftInTheSceneStillFollowTheStoreWhenOneGoes) {
    open();
    h.game->destroy(h.obj("Canvas/Button_pups_1/Label"));
    h.frames(1);
    h.store.set_int(keys::heart_stock, 2);
    h.store.set_int(keys::bomb_stock, 4);
    h.frames(2);
    EXPECT_EQ(h.obj("Canvas/Button_pups_2/Label").text->text, "2");
    EXPECT_EQ(h.game->find_any("Canvas/Button_pups_1/Label"), nullptr);
}

TEST_F(PowersLevel, TheCountdownIsEmptyWhenNoRunIsOn) {
    open();
    h.frames(3);
    EXPECT_EQ(h.obj("Canvas/Text_Infinity_time").text->text, "");
}

TEST_F(PowersLevel, AReviveWithoutAGameOverStillSpendsMovesAndRestartsTheClock) {
    h.store.set_int(keys::heart_stock, 1);
    open();
    h.frames(60);
    SceneObject& ball = h.obj("ball");
    ball.body()->set_constraints({true, false, true});
    ball.animator->enabled = true;
    ball.set_position({4.0f, 3.0f, 0.0f});
    ball.body()->set_velocity({1.5f, 0.0f});
    ASSERT_GT(h.get<Grade>("Main Camera").level_time, 0.5f);
    int saves = h.store.saves;

    press("Canvas/Button_pups_2");
    EXPECT_EQ(h.store.get_int(keys::heart_stock), 0);
    EXPECT_EQ(h.store.saves, saves + 1);
    EXPECT_FLOAT_EQ(ball.position().x, -3.0f);
    EXPECT_FLOAT_EQ(ball.position().y, -2.0f);
    EXPECT_EQ(ball.body()->constraints(), BodyConstraints{});
    EXPECT_FALSE(ball.animator->enabled);
    EXPECT_FLOAT_EQ(ball.body()->velocity().x, 1.5f);  // the revive leaves the speed alone
    EXPECT_FLOAT_EQ(h.get<Grade>("Main Camera").level_time, 0.0f);
    EXPECT_FALSE(h.obj("Canvas/Panel_gameover").active_self());
    EXPECT_TRUE(h.obj("ball/Revive_effect").active_self());
}

TEST_F(PowersLevel, AReviveWithoutABallSpendsNoHeart) {
    h.store.set_int(keys::heart_stock, 2);
    open();
    h.game->destroy(h.obj("ball"));
    h.frames(1);
    int saves = h.store.saves;
    press("Canvas/Button_pups_2");
    EXPECT_EQ(h.store.get_int(keys::heart_stock), 2);
    EXPECT_EQ(h.store.saves, saves);
}

TEST_F(PowersLevel, TheOtherHeartOperationDoesNothing) {
    h.store.set_int(keys::heart_stock, 2);
    open();
    int saves = h.store.saves;
    powers().Power_Heart_();
    EXPECT_EQ(h.store.get_int(keys::heart_stock), 2);
    EXPECT_EQ(h.store.saves, saves);
}

struct GiftCase {
    const char* scene;
    bool stored;
    int32_t before;
    int32_t after;
};

class BombGift : public PowersLevel, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(BombGift, OnlyLevelTwoGivesABombToAPlayerWithoutOne) {
    const GiftCase& c = GetParam();
    if (c.stored) h.store.set_int(keys::bomb_stock, c.before);
    open(c.scene);
    EXPECT_EQ(h.store.get_int(keys::bomb_stock), c.after);
    EXPECT_EQ(h.store.saves, 0);  // the gift waits for the next save
}

INSTANTIATE_TEST_SUITE_P(PowerUps, BombGift,
                         ::testing::Values(GiftCase{"Powers_Level_2", false, 0, 1}, GiftCase{"Powers_Level_2", true, -2, -1},
                                           GiftCase{"Powers_Level_2", true, 1, 1}, GiftCase{"Powers", false, 0, 0},
                                           GiftCase{"Powers", true, -1, -1}),
                         [](const auto& param_info) {
                             const GiftCase& c = param_info.param;
                             return name_part(c.scene) + (c.stored ? "_stock_" + name_part(c.before) : "_no_stock_stored");
                         });

TEST_F(PowersLevel, AHintIsSpentOncePerSceneEvenAfterThePanelCloses) {
    h.store.set_int(keys::hint_stock, 3);
    open();
    int saves = h.store.saves;
    press("Canvas/Button_pups_3");
    EXPECT_TRUE(h.obj("Canvas/Panel_Hint").active_self());
    h.obj("Canvas/Panel_Hint").set_active(false);
    press("Canvas/Button_pups_3");
    EXPECT_FALSE(h.obj("Canvas/Panel_Hint").active_self());
    EXPECT_EQ(h.store.get_int(keys::hint_stock), 2);
    EXPECT_EQ(h.store.saves, saves + 1);
}

}  // namespace

}  // namespace marbelo
