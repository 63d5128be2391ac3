#include "flow/level_manager.h"

#include <cmath>

#include "core/level_state.h"

namespace marbelo {

ComponentType Level_Manager::describe() {
    return make_type<Level_Manager>("Level_Manager",
                                    {
                                        field("food_count", &Level_Manager::food_count),
                                        field("foods", &Level_Manager::foods),
                                        field("next_level", &Level_Manager::next_level),
                                        field("food_num", &Level_Manager::food_num),
                                        field("Panel_gameover", &Level_Manager::Panel_gameover),
                                        field("Panel_win", &Level_Manager::Panel_win),
                                        field("Panel_pause", &Level_Manager::Panel_pause),
                                        field("In_state", &Level_Manager::In_state),
                                        field("In_state_temp", &Level_Manager::In_state_temp),
                                        field("in_var", &Level_Manager::in_var),
                                        state("in_bools", &Level_Manager::in_bools),
                                    },
                                    {});
}

void Level_Manager::start() {
    // The win panel stays findable by its path while hidden, so the pieces that look it up at
    // their own start still find it.
    set_active(Panel_gameover.get(), false);
    set_active(Panel_win.get(), false);
    set_active(Panel_pause.get(), false);
}

void Level_Manager::tick(float) {
    apply_time_scale();
    const int index = world().build_index();  // asked once: the scene is the same all tick
    if (index == gate_16_build_index) count_watched_stars();
    start_gate(index);
}

void Level_Manager::on_disable() {
    // Our routines stop with the object; the checks they would have made go with them.
    gate_checks_.clear();
}

void Level_Manager::apply_time_scale() {
    // One look at each reference: asking it twice (is it there, then through it) reads its
    // liveness twice.
    auto shown = [](const ObjectRef& panel) {
        SceneObject* p = panel.get();
        return p && p->active_self();
    };
    auto* powers = powers_.on_camera(world());
    bool stopped = shown(Panel_pause) || shown(Panel_gameover) || (powers && shown(powers->Panel_Hint));
    world().set_time_scale(stopped ? 0.0f : 1.0f);
}

void Level_Manager::count_watched_stars() {
    // A watched star is gone once collected: it destroys itself at the star counter.
    for (size_t i = 0; i < 4 && i < foods.size(); ++i) {
        if (foods[i] || in_bools[i]) continue;
        in_var += 1;
        in_bools[i] = true;
    }
}

void Level_Manager::start_gate(int index) {
    if (index != gate_11_build_index && index != gate_16_build_index) return;
    if (food_count != food_num && in_var != 4) return;

    float delay = index == gate_11_build_index ? gate_11_delay : gate_16_delay;
    double due = world().game_time() + static_cast<double>(delay);
    if (gate_checks_.empty() || gate_checks_.back() != due) gate_checks_.push_back(due);
    if (routine_count() == 0) start_routine(Example());
}

Routine Level_Manager::Example() {
    // One routine makes every due check in turn; the game clock only runs forward, so the
    // queue is in order and new entries never come before the one being waited for.
    while (!gate_checks_.empty()) {
        double now = world().game_time();
        double due = gate_checks_.front();
        if (due > now) {
            // Wake no later than the due time; a wake a hair early just waits again.
            float remaining = static_cast<float>(due - now);
            if (static_cast<double>(remaining) > due - now) remaining = std::nextafter(remaining, 0.0f);
            co_await wait(remaining);
            continue;
        }
        while (!gate_checks_.empty() && gate_checks_.front() <= now) gate_checks_.pop_front();
        gate_check();
    }
}

bool Level_Manager::ball_finished() const {
    SceneObject* win = Panel_win.get();
    if (!win) return false;
    if (win->active_self()) return true;
    auto* tally = win->get<StarTally>();
    return tally && tally->level_finish_state;
}

void Level_Manager::gate_check() {
    // A ball that went into the hole with every star has won, whatever the gate would say now:
    // the win panel opens a second after the hole, and on level 11 the finish may lie on the
    // red side. Once the gate has ended the level, a later finish no longer saves it.
    if (!gate_fired_ && ball_finished()) return;
    int index = world().build_index();
    bool lost = (index == gate_11_build_index && In_state) || index == gate_16_build_index;
    if (!lost) return;
    gate_fired_ = true;
    set_active(Panel_gameover.get(), true);
}

}  // namespace marbelo
