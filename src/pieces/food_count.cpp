#include "pieces/food_count.h"

#include "core/counters.h"
#include "core/keys.h"
#include "pieces/move_barrier.h"

namespace marbelo {

ComponentType Food_Count::describe() {
    // Its tick does nothing until move_state is set.
    return ticking_while(make_type<Food_Count>("Food_Count",
                                 {
                                     field("barrier", &Food_Count::barrier),
                                     field("target", &Food_Count::target),
                                     field("speed", &Food_Count::speed),
                                     field("move_state", &Food_Count::move_state),
                                     field("Particle_collect", &Food_Count::Particle_collect),
                                     field("Star_sound", &Food_Count::Star_sound),
                                 },
                                 {}),
                         &Food_Count::move_state);
}

void Food_Count::start() {
    auto* manager = find_component<LevelCounters>(world(), "Level_Manager");
    if (manager) store().set_int(keys::katsayi, manager->food_num / 3);
    object().tag = "Collect";
    Star_sound = copy_sound(world(), object(), "Audio_Star");
    SceneObject* panel = manager ? manager->Panel_win.get() : nullptr;
    star_Win = panel ? panel->get<StarTally>() : nullptr;
}

void Food_Count::tick(float dt) {
    if (!move_state) return;
    object().set_position(move_towards(xy(object().position()), target, speed * dt));
    Vec3 s = object().local_scale();
    float shrink = 0.2f * dt;
    object().set_local_scale({s.x - shrink, s.y - shrink, s.z - shrink});
}

void Food_Count::on_trigger_enter(SceneObject& other) {
    if (other.name == "ball" && object().tag == "Collect") collect();
    if (other.tag == "Mstar") arrive_at_counter();
}

void Food_Count::collect() {
    // Its own copy of the star sound, wherever it sits among the star's children (a badge drawn
    // under some stars comes first).
    if (SceneObject* sound = Star_sound.get()) world().play_sound(*sound);
    spawn_effect(world(), Particle_collect, object().position());

    PreferenceStore& prefs = store();
    auto* manager = find_component<LevelCounters>(world(), "Level_Manager");
    if (manager) manager->food_count = saturating_add(manager->food_count, 1);
    prefs.set_int(keys::star_score, saturating_add(prefs.get_int(keys::star_score), 1));
    if (manager) report_progress_step(manager->food_count, manager->food_num);

    move_state = true;
    object().tag = "Collected";
    if (SceneObject* released = barrier.get())
        if (auto* mover = released->get<Move_Barrier>()) mover->move_state = true;
}

void Food_Count::report_progress_step(int32_t food_count, int32_t food_num) {
    PreferenceStore& prefs = store();
    int32_t due = prefs.get_int(keys::katsayi);
    if (due != food_count) return;
    if (auto* grade = on_main_camera<RatingState>(world())) grade->temp_state = true;
    if (star_Win) star_Win->star_win_state = saturating_add(star_Win->star_win_state, 1);
    prefs.set_int(keys::katsayi, saturating_add(due, food_num / 3));
}

void Food_Count::arrive_at_counter() {
    SceneObject* icon = world().find("Canvas/Star/Star_image");
    if (icon && icon->animator) icon->animator->replay();
    world().destroy(object());
}

}  // namespace marbelo
