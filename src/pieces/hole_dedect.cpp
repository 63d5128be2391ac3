#include "pieces/hole_dedect.h"

#include "core/counters.h"
#include "core/keys.h"

namespace marbelo {

ComponentType Hole_Dedect::describe() {
    return make_type<Hole_Dedect>("Hole_Dedect",
                                  {
                                      state("hole_effect_state", &Hole_Dedect::hole_effect_state),
                                      field("Sound_Gover", &Hole_Dedect::Sound_Gover),
                                      field("Sound_Comp", &Hole_Dedect::Sound_Comp),
                                  },
                                  {operation("ShowRewardedAd", &Hole_Dedect::ShowRewardedAd)});
}

void Hole_Dedect::start() {
    SceneObject* panel = world().find("Canvas/Panel_Win_2");
    star_Win = panel ? panel->get<StarTally>() : nullptr;
    set_active(Sound_Gover.get(), false);
    set_active(Sound_Comp.get(), false);
}

void Hole_Dedect::tick(float) {
    auto* manager = manager_.named(world(), "Level_Manager");
    if (!manager || hole_effect_state || manager->food_count != manager->food_num) return;
    set_active(object().child(0), true);
    hole_effect_state = true;
}

bool Hole_Dedect::sounds_on() const { return store().get_int(keys::audio_state) == 1; }

void Hole_Dedect::on_trigger_enter(SceneObject& other) {
    // Whatever enters is caught on the hole; in play only the ball can.
    Vec2 here = xy(object().position());
    other.set_position(move_towards(here, catch_point, catch_speed * world().delta_time()));
    Body* body = other.body();
    if (!body) return;
    body->set_constraints(BodyConstraints{.freeze_x = true, .freeze_y = true, .freeze_rotation = false});

    auto* manager = find_component<LevelCounters>(world(), "Level_Manager");
    if (!manager) return;
    if (manager->food_count != manager->food_num) lose(manager->food_count, manager->Panel_gameover.get());
    else win(other);
}

void Hole_Dedect::lose(int32_t food_count, SceneObject* game_over_panel) {
    set_active(game_over_panel, true);
    // The stars of this level are taken back; the next save of any kind keeps that.
    store().set_int(keys::star_score, saturating_sub(store().get_int(keys::star_score), food_count));
    if (sounds_on()) set_active(Sound_Gover.get(), true);
}

void Hole_Dedect::win(SceneObject& ball) {
    if (star_Win) star_Win->level_finish_state = true;
    if (ball.animator) ball.animator->enabled = true;
    start_routine(open_win_panel());
    if (sounds_on()) set_active(Sound_Comp.get(), true);
}

Routine Hole_Dedect::open_win_panel() {
    co_await wait(win_panel_delay);
    set_active(object().child(0), false);
    if (auto* manager = find_component<LevelCounters>(world(), "Level_Manager"))
        set_active(manager->Panel_win.get(), true);
}

}  // namespace marbelo
