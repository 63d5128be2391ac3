#include "core/scene_helpers.h"

#include "core/scene_object.h"
#include "core/world.h"

namespace marbelo {

void replace_label_text(TextLabel& label, std::string_view text) { label.text.assign(text); }

void set_active(SceneObject* object, bool active) {
    if (object) object->set_active(active);
}

SceneObject* first_child(SceneObject* object) { return object ? object->child(0) : nullptr; }

void spawn_effect(World& world, const ObjectRef& effect, Vec3 at) {
    SceneObject* original = effect.get();
    if (!original) return;
    SceneObject* copy = world.instantiate(*original, {at.x, at.y, 0.0f}, nullptr);
    copy->set_active(true);
}

SceneObject* copy_sound(World& world, SceneObject& owner, std::string_view sound_name) {
    SceneObject* sound = world.find(sound_name);
    if (!sound) return nullptr;
    Vec3 at = owner.position();
    return world.instantiate(*sound, {at.x, at.y, 0.0f}, &owner);
}

}  // namespace marbelo
