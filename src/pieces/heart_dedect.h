#pragma once
// A heart of the level: whatever touches it adds one heart to the saved stock.
#include "core/fields.h"

namespace marbelo {

class Heart_Dedect : public Component {
public:
    int32_t heart_stock = 0;  // the stock as this heart last knew it
    ObjectRef Particle_collect;
    ObjectRef Star_sound;  // this heart's copy of "Audio_Heart", its child 0

    void start() override;
    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
