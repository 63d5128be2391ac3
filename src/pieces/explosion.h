#pragma once
// A breakable piece: a hit by anything tagged "Bomb" sets it free as a falling physics body.
#include "core/fields.h"

namespace marbelo {

class Explosion : public Component {
public:
    void on_contact(SceneObject& other) override;
    static ComponentType describe();
};

}  // namespace marbelo
