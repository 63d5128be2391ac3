#pragma once
// A bouncer keyed to its wall tag: a contact sends its own body off at a fixed speed, in a
// direction set by where the other object met it, like a paddle in a bat-and-ball game.
#include "core/fields.h"

namespace marbelo {

class Wall_impact : public Component {
public:
    static constexpr float bounce_speed = 5.0f;

    void on_contact(SceneObject& other) override;
    static ComponentType describe();

private:
    /// How far off-centre the hit was, in units of the racket's size.
    static float HitFactor(Vec2 BallPos, Vec2 RacketPos, float RacketHeight);
};

}  // namespace marbelo
