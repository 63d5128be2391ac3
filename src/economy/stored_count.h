#pragma once
// A label that shows a stored count as it is now: the shop's star balance and the stocks the
// player owns. Refreshed every frame tick, like the game's other labels.
#include "core/fields.h"

namespace marbelo {

class Stored_Count : public Component {
public:
    std::string key = "star_score";  // the integer key shown

    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
