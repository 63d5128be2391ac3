#pragma once
// The win panel's result state ("Canvas/Panel_Win_2"): the level's star count, the finish flag,
// and the reveal of the earned stars with their sounds.
#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Star_Win : public StarTally {
public:
    ObjectRef star_anim_1;
    ObjectRef star_anim_2;
    ObjectRef star_anim_3;
    ObjectRef star_back_1;
    ObjectRef star_back_2;
    ObjectRef star_back_3;
    ObjectList audioSource;  // the three star sounds, each playing when shown

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

private:
    void show_glow_in_slot(const ObjectRef& star, const ObjectRef& slot, bool vertical);
    Routine WaitAndPrint();
    /// One star of the reveal: its sound (when sounds are on) and its animation state.
    void reveal(const ObjectRef& star, const char* state, size_t sound_index);
};

}  // namespace marbelo
