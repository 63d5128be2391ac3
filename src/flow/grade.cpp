#include "flow/grade.h"

#include <cmath>
#include <string>

#include "core/counters.h"
#include "core/keys.h"
#include "core/level_numbers.h"

namespace marbelo {

namespace {

/// Whole seconds, rounded down, as the labels show them.
std::string whole_seconds(float seconds) { return std::to_string(saturated_floor(seconds)); }

}  // namespace

ComponentType Grade::describe() {
    return make_type<Grade>("Grade",
                            {
                                field("target_Star", &Grade::target_Star),
                                field("level_time", &Grade::level_time),
                                field("difficult_level", &Grade::difficult_level),
                                field("level_point", &Grade::level_point),
                                field("current_point", &Grade::current_point),
                                field("last_point", &Grade::last_point),
                                field("desired_point", &Grade::desired_point),
                                field("value", &Grade::value),
                                field("time_text", &Grade::time_text),
                                field("New_Record", &Grade::New_Record),
                                field("Bar", &Grade::Bar),
                                field("temp_state", &Grade::temp_state),
                                field("value_2", &Grade::value_2),
                                field("stars", &Grade::stars),
                                field("Text_Time", &Grade::Text_Time),
                            },
                            {});
}

void Grade::start() {
    value = 0.0f;
    current_point = 0.0f;
    if (Bar) Bar->set_local_scale({1.0f, 0.0f, 1.0f});
    SceneObject* panel = world().find("Canvas/Panel_Win_2");
    star_Win = panel ? panel->get<Star_Win>() : nullptr;
    set_active(New_Record.get(), false);
    for (auto& star : stars) set_active(star.get(), false);
    Text_Time = world().find("Canvas/Text_main_time");
}

void Grade::tick(float dt) {
    show_timer();
    take_progress_step();
    // Looked up once for the tick: it changes only when its object goes, at the end of a frame.
    Star_Win* win = star_Win.get();
    show_progress_star(win);
    grow_bar(dt);
    if (!win || !win->level_finish_state) {
        level_time += dt;
        return;
    }
    finish(dt);
}

void Grade::show_timer() {
    PreferenceStore& prefs = store();
    if (prefs.revision() != language_revision_) {
        language_revision_ = prefs.revision();
        std::string language = prefs.get_string(keys::language);
        const char* unit = language == "tr" ? " sn" : (language == "en" ? " sec" : nullptr);
        if (unit != timer_unit_) timer_text_.clear();
        timer_unit_ = unit;
    }
    if (!timer_unit_) return;
    int32_t seconds = saturated_floor(level_time);
    if (seconds != timer_seconds_ || timer_text_.empty()) {
        timer_seconds_ = seconds;
        timer_text_ = std::to_string(seconds) + timer_unit_;
    }
    set_label(Text_Time.get(), timer_text_);
}

void Grade::take_progress_step() {
    // One flag: two steps reported before this tick still count once here.
    if (!temp_state) return;
    temp_state = false;
    current_point += step_points;
    value += step_fill;
}

void Grade::show_progress_star(const Star_Win* win) {
    if (!win) return;
    int32_t count = win->star_win_state;
    if (count >= 1 && count <= 3) show_star(static_cast<size_t>(count - 1), true);
}

void Grade::grow_bar(float dt) {
    SceneObject* bar = Bar.get();
    if (value_2 < value) {
        value_2 += value_2 * dt;
        if (bar) bar->set_local_scale({1.0f, value_2, 1.0f});
    } else if (bar) {
        bar->set_local_scale({1.0f, value, 1.0f});
    }
}

void Grade::finish(float dt) {
    int build_index = world().build_index();
    int level = level_number(build_index);
    PreferenceStore& prefs = store();
    const std::string own = world().own_level();
    if (own.empty()) {
        if (prefs.get_int(keys::scene) < level + 1) prefs.set_int(keys::scene, level);
        prefs.set_int(keys::level_stars(level), star_Win->star_win_state);
    } else {
        prefs.set_int(keys::own_level_stars(own), star_Win->star_win_state);
        // The fastest win, for "My levels"; a level never won has no time.
        const std::string time_key = keys::own_level_time(own);
        float best = prefs.get_float(time_key);
        if (!(best > 0.0f) || level_time < best) prefs.set_float(time_key, level_time);
    }
    prefs.save();
    set_label(time_text.get(), whole_seconds(level_time) + "sn");

    // The score in 32-bit float, in this order: 20000 less 1000 a second, plus the bonus.
    float time_points = level_time * -1000.0f;
    float base_points = time_points + 20000.0f;
    desired_point = base_points + current_point;

    store_best_score(build_index);
    count_up(dt);
    rate();
}

void Grade::store_best_score(int build_index) {
    const std::string own = world().own_level();
    std::string key = own.empty() ? keys::best_score(build_index) : keys::own_level_best(own);
    if (!(desired_point >= static_cast<float>(store().get_int(key)))) return;
    store().set_int(key, saturated_floor(desired_point));
    store().save();
    set_active(New_Record.get(), true);
}

void Grade::count_up(float dt) {
    if (last_point >= desired_point) {
        last_point = desired_point;
        return;
    }
    last_point += 10000.0f * dt;
    set_label(level_point.get(), std::to_string(saturated_floor(last_point)));
}

void Grade::rate() {
    // A limit the scene did not give is one the time never meets.
    auto within = [&](size_t i) {
        return i < difficult_level.size() && level_time <= static_cast<float>(difficult_level[i]);
    };
    if (within(0)) {
        star_Win->star_win_state = 3;
    } else if (within(1)) {
        star_Win->star_win_state = 2;
        show_star(0, true);
        show_star(1, true);
        show_star(2, false);
    } else if (within(2)) {
        star_Win->star_win_state = 1;
        show_star(0, true);
        show_star(1, false);
        show_star(2, false);
    }
}

void Grade::show_star(size_t index, bool shown) {
    if (index < stars.size()) set_active(stars[index].get(), shown);
}

}  // namespace marbelo
