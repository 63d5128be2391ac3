#include "pieces/wind_state.h"

namespace marbelo {

ComponentType Wind_state::describe() {
    return make_type<Wind_state>("Wind_state", {field("GameOverPanel", &Wind_state::GameOverPanel)}, {});
}

void Wind_state::on_contact(SceneObject& other) {
    world().destroy(other);
    set_active(GameOverPanel.get(), true);
}

}  // namespace marbelo
