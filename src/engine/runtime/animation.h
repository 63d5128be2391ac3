#pragma once
// The animator: plays an object's current clip on scaled game time, track by track.

namespace marbelo {

class SceneObject;

/// Advances the animator of `object` by `dt` seconds and applies its clip's tracks to the
/// object and the children they name. Does nothing without an enabled animator in a known state.
void animate(SceneObject& object, float dt);

}  // namespace marbelo
