#pragma once
// The navigation buttons: leaving the game, opening scenes and levels, storing a level's result
// on the way back to the level map, the store page, pausing the ball, and the level lock.
#include "core/fields.h"
#include "flow/star_win.h"

namespace marbelo {

class Scene_Manager : public Component {
public:
    static constexpr int level_map_build_index = 23;
    static constexpr int other_menu_build_index = 24;

    ObjectList buttons;  // the level buttons of the level map, each named by its level number
    ObjectRef Click_sound;

    void start() override;
    static ComponentType describe();

    // Button operations.
    void Exit_Game();
    void Who_Scene2(const std::string& scene_name);
    void Who_Scene(int32_t scene_num);
    void Level_End(int32_t scene_num);
    void This_Level();
    void Lock_System();
    void Rate_us();
    void If_pause();
    void If_cont();

private:
    void click();
    void time_flows();
    void set_ball_controller(bool on);

    ComponentRef<Star_Win> star_Win;
};

}  // namespace marbelo
