#pragma once
// Small actions many components take on scene objects. Each does nothing when the object it
// is given is missing, so a scene without the optional object still plays.
#include <string>
#include <string_view>

#include "core/math.h"
#include "core/object_ref.h"
#include "core/same_text.h"
#include "core/scene_object.h"

namespace marbelo {

class World;

/// Writes a label's new text (set_label's rare case, kept out of line).
void replace_label_text(TextLabel& label, std::string_view text);

/// Sets the text of a label object; does nothing without one. Inline: several components set
/// their labels on every tick, mostly to the text they already show.
inline void set_label(SceneObject* label, std::string_view text) {
    // Keep the text (and its buffer) when it is the same. The write is a call of its own: with
    // the string's assignment written out here the check would be too big to inline.
    if (label && label->text && !same_text(label->text->text, text)) replace_label_text(*label->text, text);
}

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
