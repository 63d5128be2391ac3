#pragma once
// The level map's two pages: the first world (levels 1-10 and the second theme's button) or the
// second world (levels 11-20). The map opens on the world of the next level to play, once the
// second theme is open.
#include "core/fields.h"

namespace marbelo {

class World_Pages : public Component {
public:
    static constexpr int32_t levels_per_world = 10;

    ObjectList World_1;  // shown only on the first world's page
    ObjectList World_2;  // shown only on the second world's page

    void start() override;
    static ComponentType describe();

    // Button operations.
    void Show_world_1();
    void Show_world_2();

private:
    void show(bool second);
};

}  // namespace marbelo
