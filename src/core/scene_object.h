#pragma once
// A node of the current scene: name, tag, active flag, transform, children, components,
// and the plain data of what it shows (sprite, widgets) and how it collides.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/body.h"
#include "core/math.h"
#include "core/object_ref.h"
#include "core/widgets.h"

namespace marbelo {

class Component;
class World;

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }

    std::string name;
    std::string tag = "Untagged";

    // Active flags. The own flag is the object's; it is active in the scene only when it
    // and every parent are.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    /// Shows or hides the object; runs the disable steps of what stops being active.
    void set_active(bool active);

    // Transform. Local values are relative to the parent; position() is in the world.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        notify_transform_changed();
    }
    Vec3 position() const;
    void set_position(Vec3 p);
    /// Rotation about z in degrees, local to the parent.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) {
        rotation_ = degrees;
        notify_transform_changed();
    }
    float world_rotation() const {
        float r = rotation_;
        for (const SceneObject* o = parent_; o; o = o->parent_) r += o->rotation_;
        return r;
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        notify_transform_changed();
    }
    /// Local position, rotation and scale at once (one change for the scene to follow).
    void set_local_transform(Vec3 position, float degrees, Vec3 scale) {
        local_position_ = position;
        rotation_ = degrees;
        local_scale_ = scale;
        notify_transform_changed();
    }
    Vec2 world_scale() const {
        Vec2 s{local_scale_.x, local_scale_.y};
        for (const SceneObject* o = parent_; o; o = o->parent_) {
            s.x *= o->local_scale_.x;
            s.y *= o->local_scale_.y;
        }
        return s;
    }
    /// A point in this object's local space, in world space.
    Vec2 to_world(Vec2 local) const;

    // Hierarchy, in sibling order (later siblings draw on top).
    SceneObject* parent() const { return parent_; }
    size_t child_count() const { return children_.size(); }
    /// The child at an index, or nullptr past the end.
    SceneObject* child(size_t index) const;
    SceneObject* find_child(std::string_view name) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& add_child(std::unique_ptr<SceneObject> child);
    /// Moves this object under another parent (nullptr: to the scene root), keeping its world position.
    void set_parent(SceneObject* new_parent);
    size_t sibling_index() const;
    void set_sibling_index(size_t index);
    void set_as_last_sibling();
    /// "Canvas/Panel_Win_2" style path from the scene root.
    std::string path() const;

    // Components.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* component(std::string_view class_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& add_component(std::unique_ptr<Component> component);

    // Physics. The body exists once the physics world has built it.
    Body* body() const { return body_.get(); }
    std::optional<BodyDef> body_def;
    std::vector<ColliderDef> colliders;

    // What the object shows.
    std::optional<Sprite> sprite;
    std::optional<TextLabel> text;
    std::optional<Button> button;
    std::optional<Toggle> toggle;
    std::optional<Dropdown> dropdown;
    std::optional<Animator> animator;
    std::optional<AudioSource> audio;
    std::optional<ParticleEmitter> particles;
    std::optional<Camera> camera;

    bool destroyed() const { return destroyed_; }

    // Engine side: the scene runtime and the physics world use these.
    void set_body(std::unique_ptr<Body> body);
    void mark_destroyed();
    std::unique_ptr<SceneObject> release_child(SceneObject& child);
    const std::shared_ptr<void>& alive_token() const { return alive_; }

private:
    /// Only bodies follow their objects: the world hears of a move of an object with a body or
    /// children (whose bodies move with it), never of a leaf without one (a mark, a label), which
    /// the ball's look and the animations move every frame.
    void notify_transform_changed() {
        if (body_ || !children_.empty()) tell_world_transform_changed();
    }
    void tell_world_transform_changed();
    void collect_active(std::vector<SceneObject*>& out);

    World* world_;
    bool active_self_ = true;
    bool destroyed_ = false;
    Vec3 local_position_;
    float rotation_ = 0.0f;
    Vec3 local_scale_{1.0f, 1.0f, 1.0f};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<Body> body_;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

/// A reference to a component that reads as empty once its object is destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) : object_(component ? &component->object() : nullptr), component_(component) {}
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace marbelo
