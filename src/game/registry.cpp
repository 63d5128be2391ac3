// The one list of every component class a scene file may name. A new component is added here,
// and only here; its field table lives next to its class.
#include "game/registry.h"

#include "ball/ball_movement.h"
#include "ball/gyro_mode.h"
#include "ball/rolling_look.h"
#include "ball/tilt_setting.h"
#include "economy/active_state.h"
#include "economy/ball_selection.h"
#include "economy/power_heart.h"
#include "economy/power_wall.h"
#include "economy/powers_management.h"
#include "economy/shop_manager.h"
#include "economy/stored_count.h"
#include "economy/theme_manager.h"
#include "economy/world_pages.h"
#include "flow/gate_countdown.h"
#include "flow/grade.h"
#include "flow/if_in.h"
#include "flow/level_manager.h"
#include "flow/best_run.h"
#include "menus/ghost_setting.h"
#include "menus/workshop_screen.h"
#include "menus/readable_setting.h"
#include "flow/pause_clock.h"
#include "flow/level_best.h"
#include "flow/level_stars.h"
#include "flow/level_text.h"
#include "flow/my_levels_page.h"
#include "flow/rating_limits.h"
#include "flow/scene_manager.h"
#include "flow/star_win.h"
#include "menus/choice_mark.h"
#include "menus/control_rebind.h"
#include "menus/desktop_text.h"
#include "menus/language_manager.h"
#include "menus/loading_text.h"
#include "menus/settings.h"
#include "menus/start_language.h"
#include "pieces/destroyable_barrier.h"
#include "pieces/enemy_dedect.h"
#include "pieces/explosion.h"
#include "pieces/food_count.h"
#include "pieces/heart_dedect.h"
#include "pieces/hole_dedect.h"
#include "pieces/hole_effect.h"
#include "pieces/hole_move.h"
#include "pieces/key_.h"
#include "pieces/move_barrier.h"
#include "pieces/obstacle_move.h"
#include "pieces/propeller_move.h"
#include "pieces/smaller.h"
#include "pieces/trampoline.h"
#include "pieces/wall_impact.h"
#include "pieces/wall_locator.h"
#include "pieces/wind_dedect.h"
#include "pieces/wind_state.h"
#include "services/facebook_script.h"
#include "services/video_ads.h"

namespace marbelo {

void register_all_components(ComponentRegistry& registry) {
    // The ball.
    registry.add<Ball_Movement>();
    registry.add<Gyro_mode>();
    registry.add<Tilt_Setting>();
    registry.add<Control_Rebind>();
    registry.add<Desktop_Text>();
    registry.add<Device_Only>();
    registry.add<Stored_Choice_Mark>();
    registry.add<Stored_Name_Mark>();
    registry.add<Rolling_Look>();
    // Level play: pickups and the finish hole.
    registry.add<Food_Count>();
    registry.add<Heart_Dedect>();
    registry.add<Hole_Dedect>();
    registry.add<hole_effect>();
    registry.add<Hole_move>();
    // Obstacles and hazards.
    registry.add<Move_Barrier>();
    registry.add<Obstacle_move>();
    registry.add<Propeller_move>();
    registry.add<Wall_Locator>();
    registry.add<Wall_impact>();
    registry.add<Trampoline>();
    registry.add<Wind_dedect>();
    registry.add<Wind_state>();
    registry.add<Enemy_dedect>();
    registry.add<Explosion>();
    registry.add<Smaller>();
    registry.add<Key_>();
    registry.add<Destroyable_barrier>();
    // Level flow: manager, gates, rating, win panel, navigation.
    registry.add<Level_Manager>();
    registry.add<If_in>();
    registry.add<If_in_2>();
    registry.add<Gate_Countdown>();
    registry.add<Grade>();
    registry.add<Star_Win>();
    registry.add<Level_stars>();
    registry.add<Level_Best>();
    registry.add<Best_Run>();
    registry.add<Ghost_Setting>();
    registry.add<Workshop_Screen>();
    registry.add<Readable_Setting>();
    registry.add<Pause_Clock>();
    registry.add<Level_Text>();
    registry.add<Rating_Limits>();
    registry.add<Scene_Manager>();
    // Power-ups.
    registry.add<Powers_Management>();
    registry.add<Power_Wall>();
    registry.add<Power_Heart>();
    // The shop, skins and the second theme.
    registry.add<Shop_Manager>();
    registry.add<Active_State>();
    registry.add<Theme_Manager>();
    registry.add<Ball_selection>();
    registry.add<Stored_Count>();
    registry.add<World_Pages>();
    registry.add<My_Levels_Page>();
    // Start-up, languages and the menus.
    registry.add<Start_Language>();
    registry.add<Loading_Text>();
    registry.add<Loading_Ball>();
    registry.add<Language_Manager>();
    registry.add<Language_2>();
    registry.add<Settings>();
    registry.add<Tutorial_Manager>();
    registry.add<Tabs>();
    // Rewarded videos and the social network.
    registry.add<Video_Ads>();
    registry.add<Facebook_Script>();
}

}  // namespace marbelo
