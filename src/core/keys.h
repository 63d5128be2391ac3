#pragma once
// Every preference-store key the game uses. Per-level keys are built by one function each.
#include <string>

namespace marbelo::keys {

inline constexpr const char* star_score = "star_score";
inline constexpr const char* katsayi = "katsayi";
inline constexpr const char* gyromode = "gyromode";
inline constexpr const char* first_position_x = "first_position_x";
inline constexpr const char* first_position_y = "first_position_y";
inline constexpr const char* heart_stock = "heart_stock";
inline constexpr const char* bomb_stock = "bomb_stock";
inline constexpr const char* infinity_stock = "infinity_stock";
inline constexpr const char* hint_stock = "hint_stock";
inline constexpr const char* scene = "scene";
inline constexpr const char* g_coin = "g_coin";
inline constexpr const char* theme_1 = "theme_1";
inline constexpr const char* theme_2_state = "theme_2_state";
inline constexpr const char* audio_state = "audio_state";
inline constexpr const char* tutmode = "tutmode";
inline constexpr const char* language = "language";
inline constexpr const char* main_sc = "main_sc";
/// 1 hides the ghost of the best run while a level is played (absent: the ghost is shown).
inline constexpr const char* ghost_hidden = "ghost_off";
// Readability settings, each absent (or 0) for the game's first look.
/// 1 doubles every colour cue with a shape: keys and their doors, hazards, the hole, locked levels.
inline constexpr const char* colour_cues = "colour_cues";
/// Text size in percent: 125 or 150 (absent, 0 or 100: the scenes' own sizes).
inline constexpr const char* text_percent = "text_percent";
/// 1 calms the screen: no looping pulses or wobbles, a quarter of the particles.
inline constexpr const char* reduced_motion = "reduced_motion";
/// 1 draws the canvas in a high-contrast palette: black panels, white text, yellow buttons.
inline constexpr const char* high_contrast = "high_contrast";

// The player's own settings beyond the game's first ones; absent, each reads as the first behaviour.
/// 1 once "Set level here" took a neutral pose; the pose's x and y in g.
inline constexpr const char* tilt_calibrated = "tilt_calibrated";
inline constexpr const char* tilt_neutral_x = "tilt_neutral_x";
inline constexpr const char* tilt_neutral_y = "tilt_neutral_y";
/// Factor on the tilt input, 0.5 to 2 (absent: 1).
inline constexpr const char* tilt_sensitivity = "tilt_sensitivity";
/// Tilt (in g) or stick travel below which the ball gets no push, 0 to 0.1 (absent: 0).
inline constexpr const char* tilt_dead_zone = "tilt_dead_zone";
/// A rebound control: "controls_key_up", "controls_pad_pause", ... holding key names joined by
/// commas (absent: the first keys).
inline std::string control_binding(const std::string& device, const std::string& action) {
    return "controls_" + device + "_" + action;
}

/// Stars of a level's last finish: the level number in plain decimal ("7").
inline std::string level_stars(int level_number) { return std::to_string(level_number); }

/// Best score of the level at a build index: "point_for_" + build index ("point_for_3" is level 1).
inline std::string best_score(int build_index) { return "point_for_" + std::to_string(build_index); }

/// Stars and best score of the player's own level (a workshop level) with key `level`: never a
/// shipped level's keys, whatever the level is called.
inline std::string own_level_stars(const std::string& level) { return "my_level_stars_" + level; }
inline std::string own_level_best(const std::string& level) { return "my_level_point_" + level; }
/// The fastest win of the player's own level, in seconds (a float; absent until it is won).
inline std::string own_level_time(const std::string& level) { return "my_level_time_" + level; }

/// The own level a workshop's test play runs as (its results under "my_level_stars_workshop").
inline constexpr const char* workshop_test_play = "workshop";
/// The scene an own level's ways out lead to: the workshop after a test play, else the level map.
inline const char* own_level_exit(const std::string& level) {
    return level == workshop_test_play ? "Workshop" : "Level_Scene";
}

/// Whether a shop button was shown: the button's own object name.
inline std::string visibility(const std::string& button_name) { return button_name; }

}  // namespace marbelo::keys
