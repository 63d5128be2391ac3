#pragma once
// The shop's buying operations: ball skins and single power-ups for stars. While the shop is
// open a balance below zero reads as zero.
#include "core/fields.h"

namespace marbelo {

class Shop_Manager : public Component {
public:
    static constexpr int32_t bomb_price = 5;
    static constexpr int32_t infinity_price = 10;
    static constexpr int32_t heart_price = 5;
    static constexpr int32_t hint_price = 8;

    ObjectRef Click_sound;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

    // Button operations.
    void Buy_ball(int32_t price);
    void Buy_bomb_power();
    void Buy_infinity_power();
    void Buy_heart_power();
    void Buy_hint_power();

private:
    void click();
    void buy_power(int32_t price, const char* stock_key);
};

}  // namespace marbelo
