#include "core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "core/component.h"
#include "core/fields.h"
#include "core/world.h"

namespace marbelo {

ObjectRef::ObjectRef(SceneObject* object) : object_(object) {
    if (object) alive_ = object->alive_token();
}

SceneObject::SceneObject(World& world, std::string object_name) : name(std::move(object_name)), world_(&world) {}

SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void SceneObject::collect_active(std::vector<SceneObject*>& out) {
    if (!active_self_) return;
    out.push_back(this);
    for (auto& c : children_) c->collect_active(out);
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    bool parent_active = !parent_ || parent_->active_in_hierarchy();
    if (!parent_active || destroyed_) {
        active_self_ = active;  // nothing changes in the scene until the parent shows
        return;
    }
    // Everything that changes state, in scene order: this object and its active subtree.
    std::vector<SceneObject*> affected;
    active_self_ = true;
    collect_active(affected);
    active_self_ = active;
    for (SceneObject* o : affected) world_->on_active_changed(*o, active);
}

Vec2 SceneObject::to_world(Vec2 local) const {
    Vec2 s = world_scale();
    float a = world_rotation() * pi / 180.0f;
    Vec2 scaled{local.x * s.x, local.y * s.y};
    Vec2 rotated{scaled.x * std::cos(a) - scaled.y * std::sin(a), scaled.x * std::sin(a) + scaled.y * std::cos(a)};
    Vec3 origin = position();
    return {origin.x + rotated.x, origin.y + rotated.y};
}

Vec3 SceneObject::position() const {
    if (!parent_) return local_position_;
    Vec2 p = parent_->to_world({local_position_.x, local_position_.y});
    return {p.x, p.y, parent_->position().z + local_position_.z};
}

void SceneObject::set_position(Vec3 p) {
    if (!parent_) {
        local_position_ = p;
    } else {
        // Invert the parent's transform: translate, rotate back, unscale.
        Vec3 origin = parent_->position();
        Vec2 s = parent_->world_scale();
        float a = -parent_->world_rotation() * pi / 180.0f;
        Vec2 d{p.x - origin.x, p.y - origin.y};
        Vec2 r{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        local_position_ = {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f, p.z - origin.z};
    }
    notify_transform_changed();
}

void SceneObject::tell_world_transform_changed() { world_->on_transform_changed(*this); }

SceneObject* SceneObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view child_name) const {
    for (auto& c : children_)
        if (c->name == child_name && !c->destroyed_) return c.get();
    return nullptr;
}

SceneObject& SceneObject::add_child(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    world_->on_hierarchy_changed(*this);
    return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::release_child(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    world_->on_hierarchy_changed(*this);
    return owned;
}

size_t SceneObject::sibling_index() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

void SceneObject::set_sibling_index(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    size_t from = sibling_index();
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    world_->on_hierarchy_changed(*parent_);
}

void SceneObject::set_as_last_sibling() {
    if (parent_) set_sibling_index(parent_->children_.size() - 1);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

Component* SceneObject::component(std::string_view class_name) const {
    for (auto& c : components_)
        if (c->type().name == class_name) return c.get();
    return nullptr;
}

Component& SceneObject::add_component(std::unique_ptr<Component> component) {
    components_.push_back(std::move(component));
    world_->on_hierarchy_changed(*this);
    return *components_.back();
}

void SceneObject::set_body(std::unique_ptr<Body> body) { body_ = std::move(body); }

void SceneObject::mark_destroyed() {
    destroyed_ = true;
    alive_.reset();
    for (auto& c : children_) c->mark_destroyed();
}

}  // namespace marbelo
