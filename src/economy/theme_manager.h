#pragma once
// The second theme's button on the level map: its progress label, its free unlock once enough
// result stars were gathered, and its unlock for stars.
#include "core/fields.h"

namespace marbelo {

class Theme_Manager : public Component {
public:
    static constexpr int32_t free_unlock_coins = 25;
    static constexpr int32_t theme_price = 250;
    /// Buying the theme opens the levels up to this progress (levels 1 to 12).
    static constexpr int32_t unlocked_progress = 11;

    ObjectRef Theme_2_Collect;  // label: "g_coin" followed by "/25"
    ObjectRef Theme_2;          // the theme's button; children 1-3 the locked look, child 5 the open one

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

    /// Unlocks the second theme for 250 stars.
    void Buy_Theme();

private:
    void show_unlocked();
};

}  // namespace marbelo
