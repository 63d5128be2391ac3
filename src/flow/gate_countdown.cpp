#include "flow/gate_countdown.h"

#include <cmath>
#include <string>

#include "core/counters.h"
#include "core/scene_helpers.h"
#include "flow/level_manager.h"

namespace marbelo {

namespace {

constexpr Color danger_color{1.0f, 0.35f, 0.3f, 1.0f};
constexpr Color safe_color{0.45f, 1.0f, 0.55f, 1.0f};
constexpr Color warning_color{1.0f, 0.85f, 0.25f, 1.0f};

}  // namespace

ComponentType Gate_Countdown::describe() {
    return make_type<Gate_Countdown>(
        "Gate_Countdown",
        {field("seconds", &Gate_Countdown::seconds), field("label", &Gate_Countdown::label),
         state("armed_for", &Gate_Countdown::armed_for_)},
        {});
}

void Gate_Countdown::start() { set_active(label.get(), false); }

bool Gate_Countdown::armed(const Level_Manager& manager) {
    return manager.food_count == manager.food_num || manager.in_var == 4;
}

void Gate_Countdown::tick(float dt) {
    auto* manager = manager_.named(world(), "Level_Manager");
    if (!manager) return;
    if (armed_for_ < 0.0f) {
        if (!armed(*manager)) return;
        armed_for_ = 0.0f;
    } else {
        armed_for_ += dt;
    }
    // The count stands aside for every panel (it is drawn over the level's own canvas), and goes
    // once the ball is in the hole with every star: the gate no longer ends the level then.
    auto shown = [](const ObjectRef& panel) { return panel.get() && panel->active_self(); };
    auto* powers = powers_.on_camera(world());
    auto* tally = manager->Panel_win ? manager->Panel_win->get<StarTally>() : nullptr;
    bool covered = shown(manager->Panel_win) || shown(manager->Panel_gameover) || shown(manager->Panel_pause) ||
                   (powers && shown(powers->Panel_Hint)) || (tally && tally->level_finish_state);
    set_active(label.get(), !covered);
    if (!covered) show(seconds - armed_for_, manager->In_state);
}

void Gate_Countdown::show(float left, bool danger) {
    SceneObject* l = label.get();
    if (!l || !l->text) return;
    // Whole seconds, rounded up, as a player counts them; after the first check it stays at 0
    // (the gate keeps checking on every tick from then on).
    int32_t whole = left > 0.0f ? saturated_ceil(left) : 0;
    l->text->text = std::to_string(whole);
    bool level_11 = world().build_index() == Level_Manager::gate_11_build_index;
    l->text->color = level_11 ? (danger ? danger_color : safe_color) : warning_color;
}

}  // namespace marbelo
