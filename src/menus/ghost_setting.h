#pragma once
// The settings' ghost toggle: on, a translucent ghost ball follows the level's best run while
// the level is played; off stores 1 under "ghost_off" (absent or 0: the ghost is shown).
#include "core/fields.h"

namespace marbelo {

class Ghost_Setting : public Component {
public:
    void start() override;
    static ComponentType describe();
    /// The toggle changed: stores its state and saves.
    void Setting_ghost();
};

}  // namespace marbelo
