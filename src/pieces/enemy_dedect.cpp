#include "pieces/enemy_dedect.h"

#include "core/level_state.h"

namespace marbelo {

ComponentType Enemy_dedect::describe() {
    return make_type<Enemy_dedect>("Enemy_dedect", {field("GameOver_panel", &Enemy_dedect::GameOver_panel)}, {});
}

void Enemy_dedect::on_contact(SceneObject& other) {
    // A level without a power-up manager has no infinity to protect the ball.
    auto* powers = on_main_camera<PowerFlags>(world());
    if (powers && powers->infinity_state) return;
    if (other.tag != "Player") return;
    set_active(GameOver_panel.get(), true);
}

}  // namespace marbelo
