#include "economy/powers_management.h"

#include <cmath>
#include <string>

#include "core/keys.h"
#include "core/level_state.h"

namespace marbelo {

ComponentType Powers_Management::describe() {
    return make_type<Powers_Management>("Powers_Management",
                                        {
                                            state("star_text", &Powers_Management::star_text),
                                            state("bomb_text", &Powers_Management::bomb_text),
                                            state("infinity_text", &Powers_Management::infinity_text),
                                            state("heart_text", &Powers_Management::heart_text),
                                            state("hint_text", &Powers_Management::hint_text),
                                            field("Tutorial_image", &Powers_Management::Tutorial_image),
                                            field("Panel_Hint", &Powers_Management::Panel_Hint),
                                            field("wall_state", &Powers_Management::wall_state),
                                            field("hint_state", &Powers_Management::hint_state),
                                            field("infinity_state", &Powers_Management::infinity_state),
                                            field("infinity_time", &Powers_Management::infinity_time),
                                            field("tutorial_state", &Powers_Management::tutorial_state),
                                            state("i_time_text", &Powers_Management::i_time_text),
                                        },
                                        {
                                            operation("Power_Wall_", &Powers_Management::Power_Wall_),
                                            operation("Power_Infinity_", &Powers_Management::Power_Infinity_),
                                            operation("Power_Heart_Button", &Powers_Management::Power_Heart_Button),
                                            operation("Power_Hint_", &Powers_Management::Power_Hint_),
                                            operation("Power_Heart_", &Powers_Management::Power_Heart_),
                                        });
}

void Powers_Management::start() {
    Panel_Hint = world().find("Canvas/Panel_Hint");
    set_active(Panel_Hint.get(), false);

    // The free bomb of level 2 waits for the next save of any operation.
    if (world().build_index() == bomb_gift_build_index) {
        int32_t bombs = store().get_int(keys::bomb_stock);
        if (bombs <= 0) store().set_int(keys::bomb_stock, bombs + 1);
    }

    i_time_text = world().find("Canvas/Text_Infinity_time");
    set_label(i_time_text.get(), "");

    if (tutorial_state) {
        set_active(Tutorial_image.get(), false);
        start_routine(Call_());
    }
    bind_labels();
}

void Powers_Management::bind_labels() {
    star_text = first_child(first_child(world().find("Canvas/Star")));
    bomb_text = first_child(world().find("Canvas/Button_pups_1"));
    heart_text = first_child(world().find("Canvas/Button_pups_2"));
    hint_text = first_child(world().find("Canvas/Button_pups_3"));
    infinity_text = first_child(world().find("Canvas/Button_pups_4"));
    labels_revision_ = UINT64_MAX;  // asked again at the next tick
}

void Powers_Management::tick(float dt) {
    refresh_labels();
    // The countdown shows the time left before this tick's step, rounded to whole seconds
    // (without infinity it is cleared below).
    if (infinity_state) set_label(shown_labels()[stock_count], seconds_left_text());
    count_down_infinity(dt);
}

const Powers_Management::LabelObjects& Powers_Management::shown_labels() {
    if (labels_revision_ != world().scene_revision()) {
        labels_revision_ = world().scene_revision();
        const std::array<const ObjectRef*, stock_count + 1> refs{&star_text, &bomb_text,  &infinity_text,
                                                                 &heart_text, &hint_text, &i_time_text};
        for (size_t i = 0; i < refs.size(); ++i) label_objects_[i] = refs[i]->get();
    }
    return label_objects_;
}

void Powers_Management::refresh_labels() {
    static constexpr std::array<const char*, stock_count> stock_keys{
        keys::star_score, keys::bomb_stock, keys::infinity_stock, keys::heart_stock, keys::hint_stock};
    PreferenceStore& s = store();
    if (s.revision() != stocks_revision_) {
        stocks_revision_ = s.revision();
        for (size_t i = 0; i < stock_count; ++i) stock_texts_[i] = std::to_string(s.get_int(stock_keys[i]));
    }
    const LabelObjects& labels = shown_labels();
    for (size_t i = 0; i < stock_count; ++i) set_label(labels[i], stock_texts_[i]);
}

const std::string& Powers_Management::seconds_left_text() {
    long seconds = std::lround(infinity_time);
    if (seconds != seconds_shown_ || seconds_text_.empty()) {
        seconds_shown_ = seconds;
        seconds_text_ = std::to_string(seconds);
    }
    return seconds_text_;
}

void Powers_Management::count_down_infinity(float dt) {
    if (!infinity_state) {
        set_label(shown_labels()[stock_count], "");
        return;
    }
    infinity_time -= dt;
    if (infinity_time > 0.0f) return;
    if (SceneObject* ball = world().find("ball")) set_active(ball->child(1), false);
    infinity_state = false;
    infinity_time = infinity_seconds;
}

bool Powers_Management::spend(const char* stock_key) {
    int32_t stock = store().get_int(stock_key);
    if (stock < 1) return false;
    store().set_int(stock_key, stock - 1);
    store().save();
    return true;
}

void Powers_Management::Power_Wall_() {
    // No test of an armed bomb: a second press spends another, and one tap still disarms.
    if (!spend(keys::bomb_stock)) return;
    wall_state = true;
    if (tutorial_state) set_active(Tutorial_image.get(), true);
}

void Powers_Management::Power_Infinity_() {
    if (infinity_state || !spend(keys::infinity_stock)) return;
    infinity_state = true;
}

void Powers_Management::Power_Hint_() {
    if (hint_state || !spend(keys::hint_stock)) return;
    set_active(Panel_Hint.get(), true);
    hint_state = true;
}

void Powers_Management::Power_Heart_Button() {
    // Look for the ball before spending: a ball blown away by the wind cannot be revived.
    SceneObject* ball = world().find("ball");
    if (!ball || !spend(keys::heart_stock)) return;
    if (Body* body = ball->body()) body->set_constraints(originalConstraints);
    if (ball->animator) ball->animator->enabled = false;
    ball->set_position({store().get_float(keys::first_position_x), store().get_float(keys::first_position_y), 0.0f});
    if (auto* manager = find_component<LevelCounters>(world(), "Level_Manager"))
        set_active(manager->Panel_gameover.get(), false);
    set_active(ball->child(0), true);
    start_routine(Recovery_time());
    if (auto* grade = on_main_camera<RatingState>(world())) grade->level_time = 0.0f;
}

Routine Powers_Management::Recovery_time() {
    co_await wait(1.0f);
    if (SceneObject* ball = world().find("ball")) set_active(ball->child(0), false);
}

// The bomb button's routine of this name starts its animation; the manager's waits and ends.
Routine Powers_Management::Call_() { co_await wait(1.0f); }

void Powers_Management::Power_Heart_() {}

}  // namespace marbelo
