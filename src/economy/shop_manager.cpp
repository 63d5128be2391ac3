#include "economy/shop_manager.h"

#include "core/counters.h"
#include "core/keys.h"

namespace marbelo {

namespace {
constexpr const char* sold_line = "satıldı";
}

ComponentType Shop_Manager::describe() {
    return make_type<Shop_Manager>("Shop_Manager", {state("Click_sound", &Shop_Manager::Click_sound)},
                                   {
                                       operation("Buy_ball", &Shop_Manager::Buy_ball),
                                       operation("Buy_bomb_power", &Shop_Manager::Buy_bomb_power),
                                       operation("Buy_infinity_power", &Shop_Manager::Buy_infinity_power),
                                       operation("Buy_heart_power", &Shop_Manager::Buy_heart_power),
                                       operation("Buy_hint_power", &Shop_Manager::Buy_hint_power),
                                   });
}

void Shop_Manager::start() { Click_sound = world().find("Audio_Click"); }

void Shop_Manager::tick(float) {
    // A lost level can leave the balance negative; the shop never shows a debt (no save).
    if (store().get_int(keys::star_score) <= 0) store().set_int(keys::star_score, 0);
}

void Shop_Manager::click() {
    if (SceneObject* sound = Click_sound.get()) world().play_sound(*sound);
}

void Shop_Manager::Buy_ball(int32_t price) {
    click();
    PreferenceStore& prefs = store();
    int32_t balance = prefs.get_int(keys::star_score);
    if (balance < price) return;
    // The skin's select button comes out from under the buy button; selecting it is a second click.
    if (SceneObject* entry = object().parent()) set_active(entry->child(1), true);
    object().set_active(false);
    prefs.set_string(keys::visibility(object().name), object().active_self() ? "True" : "False");
    prefs.set_int(keys::star_score, saturating_sub(balance, price));
    world().log(sold_line);
    prefs.save();
}

void Shop_Manager::buy_power(int32_t price, const char* stock_key) {
    click();
    PreferenceStore& prefs = store();
    int32_t balance = prefs.get_int(keys::star_score);
    if (balance < price) return;
    prefs.set_int(keys::star_score, saturating_sub(balance, price));
    prefs.set_int(stock_key, saturating_add(prefs.get_int(stock_key), 1));
    world().log(sold_line);
    prefs.save();
}

void Shop_Manager::Buy_bomb_power() { buy_power(bomb_price, keys::bomb_stock); }
void Shop_Manager::Buy_infinity_power() { buy_power(infinity_price, keys::infinity_stock); }
void Shop_Manager::Buy_heart_power() { buy_power(heart_price, keys::heart_stock); }
void Shop_Manager::Buy_hint_power() { buy_power(hint_price, keys::hint_stock); }

}  // namespace marbelo
