#pragma once
// Safe references to scene objects: they read as empty once the object is destroyed.
#include <memory>

namespace marbelo {

class SceneObject;

/// A reference a component keeps to another scene object (a level field, a cached lookup).
/// It never dangles: after the object is destroyed, get() returns nullptr.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: a plain pointer converts implicitly
    SceneObject* get() const { return alive_.expired() ? nullptr : object_; }
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

private:
    SceneObject* object_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace marbelo
