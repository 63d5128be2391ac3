#pragma once
// The finish hole: catches the ball and decides the level, won with every star collected,
// lost otherwise.
#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Hole_Dedect : public Component {
public:
    static constexpr Vec2 catch_point{-8.518f, 0.05f};  // the caught ball is nudged toward it
    static constexpr float catch_speed = 5.0f;
    static constexpr float win_panel_delay = 1.0f;

    ObjectRef Sound_Gover;  // plays when shown: game over
    ObjectRef Sound_Comp;   // plays when shown: level complete

    void start() override;
    void tick(float dt) override;
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();

    // The game-over panel's rewarded video: watched to its end it pays 5 stars.
    static constexpr int32_t video_reward = 5;
    void ShowRewardedAd();
    void HandleShowResult(ShowResult result);
    static void settle_video(World& world, ShowResult result);

private:
    void lose(int32_t food_count, SceneObject* game_over_panel);
    void win(SceneObject& ball);
    Routine open_win_panel();
    bool sounds_on() const;

    ComponentRef<StarTally> star_Win;
    bool hole_effect_state = false;  // the effect object (child 0) has been shown
    SceneLookup<LevelCounters> manager_;
};

}  // namespace marbelo
