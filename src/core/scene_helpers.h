#pragma once
// Small actions many components take on scene objects. Each does nothing when the object it
// is given is missing, so a scene without the optional object still plays.
#include <string_view>

#include "core/math.h"
#include "core/object_ref.h"

namespace marbelo {

class SceneObject;
class World;

/// Sets the text of a label object; does nothing without one.
void set_label(SceneObject* label, std::string_view text);
/// Shows or hides an object; does nothing without one.
void set_active(SceneObject* object, bool active);
/// The first child of `object` (a button's label, say), or nullptr.
SceneObject* first_child(SceneObject* object);
/// Shows a copy of an effect template (hidden in the scene) at a point on the scene root.
void spawn_effect(World& world, const ObjectRef& effect, Vec3 at);
/// Gives `owner` its own copy of the sound object named `sound_name`, as a child at its place;
/// nullptr when the scene has no such sound.
SceneObject* copy_sound(World& world, SceneObject& owner, std::string_view sound_name);

}  // namespace marbelo
