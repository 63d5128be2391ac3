#include "core/scene_helpers.h"

#include <string>

#include "core/scene_object.h"
#include "core/world.h"

namespace marbelo {

namespace {

/// Whether a label already shows `text`. Compared here, a character at a time: the labels set
/// every tick hold a few characters, fewer than a call of the library's compare costs.
bool shows(const std::string& shown, std::string_view text) {
    if (shown.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (shown[i] != text[i]) return false;
    return true;
}

}  // namespace

void set_label(SceneObject* label, std::string_view text) {
    // Labels are set again on every tick: keep the text (and its buffer) when it is the same.
    if (label && label->text && !shows(label->text->text, text)) label->text->text.assign(text);
}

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
