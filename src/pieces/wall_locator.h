#pragma once
// Holds the list of a level's wall objects for the level designer; the game reads nothing from it.
#include "core/fields.h"

namespace marbelo {

class Wall_Locator : public Component {
public:
    ObjectList walls;

    static ComponentType describe();
};

}  // namespace marbelo
