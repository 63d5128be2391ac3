#pragma once
// A barrier the armed bomb removes: a tap on it blows it away and leaves dust in its place.
#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Destroyable_barrier : public Component {
public:
    ObjectRef Powder_object;  // "Powder", found at scene start, shared by every barrier of the level

    void start() override;
    void tick(float dt) override;
    void on_tap() override;
    static ComponentType describe();

private:
    SceneLookup<PowerFlags> powers_;
};

}  // namespace marbelo
