#pragma once
// The animator: plays an object's current clip on scaled game time, track by track.

namespace marbelo {

class SceneObject;

/// Advances the animator of `object` by `dt` seconds and applies its clip's tracks to the
/// object and the children they name. Does nothing without an enabled animator in a known state.
/// `hold_loops` (the player's reduced motion) holds a looping clip (a pulse, a wobble) at its
/// first pose; a clip that plays once still plays.
void animate(SceneObject& object, float dt, bool hold_loops = false);

}  // namespace marbelo
