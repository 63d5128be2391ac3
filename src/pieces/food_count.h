#pragma once
// A star of the level: collected by the ball, it counts into the level and the star currency,
// may report a progress step and release a barrier, then flies to the star counter.
#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Food_Count : public Component {
public:
    ObjectRef barrier;  // optional: a Move_Barrier released by this star
    Vec2 target;        // the star counter's place, where the collected star flies
    float speed = 0.0f;
    bool move_state = false;
    ObjectRef Particle_collect;
    ObjectRef Star_sound;  // this star's copy of "Audio_Star", made at start

    void start() override;
    void tick(float dt) override;
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();

private:
    void collect();
    void report_progress_step(int32_t food_count, int32_t food_num);
    void arrive_at_counter();

    ComponentRef<StarTally> star_Win;
};

}  // namespace marbelo
