#include "flow/scene_manager.h"

#include <charconv>
#include <optional>

#include "core/counters.h"
#include "core/level_state.h"
#include "core/keys.h"
#include "core/level_numbers.h"

namespace marbelo {

namespace {

/// A button name as a level number: plain decimal digits (with an optional sign), nothing else.
std::optional<int64_t> level_number_of(const std::string& name) {
    int64_t value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

ComponentType Scene_Manager::describe() {
    return make_type<Scene_Manager>("Scene_Manager",
                                    {
                                        field("buttons", &Scene_Manager::buttons),
                                        field("Click_sound", &Scene_Manager::Click_sound),
                                    },
                                    {
                                        operation("Exit_Game", &Scene_Manager::Exit_Game),
                                        operation("Who_Scene2", &Scene_Manager::Who_Scene2),
                                        operation("Who_Scene", &Scene_Manager::Who_Scene),
                                        operation("Level_End", &Scene_Manager::Level_End),
                                        operation("This_Level", &Scene_Manager::This_Level),
                                        operation("Lock_System", &Scene_Manager::Lock_System),
                                        operation("Rate_us", &Scene_Manager::Rate_us),
                                        operation("If_pause", &Scene_Manager::If_pause),
                                        operation("If_cont", &Scene_Manager::If_cont),
                                    });
}

void Scene_Manager::start() {
    Click_sound = world().find("Audio_Click");
    world().app().keep_screen_awake();
    int index = world().build_index();
    if (index == level_map_build_index) Lock_System();
    if (index != level_map_build_index && index != other_menu_build_index) {
        SceneObject* panel = world().find("Canvas/Panel_Win_2");
        star_Win = panel ? panel->get<Star_Win>() : nullptr;
    }
}

void Scene_Manager::click() {
    if (SceneObject* sound = Click_sound.get()) world().play_sound(*sound);
}

void Scene_Manager::time_flows() { world().set_time_scale(1.0f); }

void Scene_Manager::Exit_Game() {
    click();
    world().app().quit();
}

void Scene_Manager::Who_Scene2(const std::string& scene_name) {
    click();
    time_flows();
    // The level map's way out of a test play leads back to the workshop.
    const std::string own = world().own_level();
    if (!own.empty() && scene_name == "Level_Scene") return world().open_scene(keys::own_level_exit(own));
    world().open_scene(scene_name);
}

void Scene_Manager::Who_Scene(int32_t scene_num) {
    click();
    time_flows();
    if (!star_Win) return;
    // An own level is not in the run of levels, and its stars earn no coins (a level of one
    // star beside the ball would be a mint): its results are already under its own keys.
    if (!world().own_level().empty()) return world().open_scene(keys::own_level_exit(world().own_level()));
    PreferenceStore& prefs = store();
    prefs.set_int(keys::g_coin, saturating_add(prefs.get_int(keys::g_coin), star_Win->star_win_state));
    world().open_scene(level_build_index(scene_num));
}

void Scene_Manager::Level_End(int32_t scene_num) {
    click();
    time_flows();
    if (!star_Win) return;
    if (!world().own_level().empty()) return world().open_scene(keys::own_level_exit(world().own_level()));
    PreferenceStore& prefs = store();
    int32_t stars = star_Win->star_win_state;
    // "scene" counts levels, not build indices, and never goes down: finishing level 3 opens
    // level 4 and no further.
    int32_t stored = prefs.get_int(keys::scene);
    int32_t level = level_number(world().build_index());
    if (stored < scene_num && level > stored) prefs.set_int(keys::scene, level);
    prefs.set_int(keys::level_stars(scene_num - 1), stars);
    if (scene_num <= 10) prefs.set_int(keys::theme_1, saturating_add(prefs.get_int(keys::theme_1), stars));
    if (prefs.get_int(keys::g_coin) <= 24) prefs.set_int(keys::g_coin, 25);
    prefs.save();
    world().open_scene("Level_Scene");
}

void Scene_Manager::This_Level() {
    click();
    time_flows();
    if (!world().own_level().empty()) return world().open_own_level_again();
    world().open_scene(world().build_index());
}

void Scene_Manager::Lock_System() {
    int32_t progress = store().get_int(keys::scene);
    world().log("ss: " + std::to_string(progress));
    for (auto& ref : buttons) {
        SceneObject* button = ref.get();
        if (!button) continue;
        auto number = level_number_of(button->name);
        if (!number) continue;  // not a level button: left as the scene has it
        bool open = static_cast<int64_t>(progress) + 1 >= *number;
        if (button->button) button->button->interactable = open;
        set_active(button->child(0), open);
        set_active(button->child(1), !open);
    }
}

void Scene_Manager::Rate_us() {
    click();
    const std::string& package = world().links().store_package_id;
    if (package.empty()) {
        world().log("Rate_us: the settings name no store package id");
        return;
    }
    world().app().open_url("market://details?id=" + package);
}

void Scene_Manager::set_ball_controller(bool on) {
    SceneObject* ball = world().find("ball");
    BallControl* controller = ball ? ball->get<BallControl>() : nullptr;
    if (controller) controller->set_enabled(on);
}

void Scene_Manager::If_pause() { set_ball_controller(false); }
void Scene_Manager::If_cont() { set_ball_controller(true); }

}  // namespace marbelo
