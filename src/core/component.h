#pragma once
// The base of every behaviour component a scene attaches to its objects.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/routine.h"
#include "core/scene_helpers.h"
#include "core/scene_object.h"
#include "core/world.h"

namespace marbelo {

struct ComponentType;

/// The engine calls a component at the moments named below, on the main thread only.
/// Defaults do nothing, so a component overrides just the moments it needs.
class Component {
public:
    virtual ~Component() = default;

    /// When the component is created with its scene or its copy, before any start step.
    virtual void awake() {}
    /// Once, before the first frame tick, when the object is active and the component enabled.
    virtual void start() {}
    /// Every frame while enabled and active; `dt` is the frame's scaled delta time.
    virtual void tick(float dt) { (void)dt; }
    /// A solid collision with `other` began.
    virtual void on_contact(SceneObject& other) { (void)other; }
    /// `other` entered (left) this object's trigger area.
    virtual void on_trigger_enter(SceneObject& other) { (void)other; }
    virtual void on_trigger_exit(SceneObject& other) { (void)other; }
    /// The component stops being active: disabled, its object hidden or destroyed, or the scene left.
    virtual void on_disable() {}
    /// The player tapped this object's collision shape.
    virtual void on_tap() {}

    SceneObject& object() const { return *object_; }
    World& world() const { return object_->world(); }
    PreferenceStore& store() const { return world().store(); }
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    /// Starts a timed routine owned by this component: it runs now up to its first wait.
    void start_routine(Routine routine);
    /// Stops every routine of this component (its object went inactive or away).
    void stop_routines();
    size_t routine_count() const { return routines_.size(); }

    // Engine side.
    void attach(SceneObject& object, const ComponentType& type) {
        object_ = &object;
        type_ = &type;
    }
    bool awoken = false;
    bool started = false;
    /// Resumes the routines whose wait has ended by game time `now`.
    void resume_due_routines(double now);

private:
    void schedule_or_drop(size_t index, double now);

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    std::vector<Routine> routines_;
    bool resuming_ = false;
    bool stop_requested_ = false;
};

/// The component of class T on the main camera, or nullptr.
template <class T>
T* on_main_camera(World& world) {
    SceneObject* camera = world.main_camera();
    return camera ? camera->get<T>() : nullptr;
}

/// The component of class T on the active object named `name`, or nullptr.
template <class T>
T* find_component(World& world, std::string_view name) {
    SceneObject* object = world.find(name);
    return object ? object->get<T>() : nullptr;
}

/// A component of class T that a component looks up every tick: the answer of the last
/// lookup holds until the scene changes (objects join, leave, show, hide or gain components).
template <class T>
class SceneLookup {
public:
    /// As find_component: on the active object named `name` (the same name on every call).
    T* named(World& world, std::string_view name) {
        if (revision_ != world.scene_revision()) {
            found_ = find_component<T>(world, name);
            revision_ = world.scene_revision();
        }
        return found_;
    }
    /// As on_main_camera (the camera is asked each time: it may give up its tag).
    T* on_camera(World& world) {
        SceneObject* camera = world.main_camera();
        if (revision_ != world.scene_revision() || camera != object_) {
            object_ = camera;
            found_ = camera ? camera->get<T>() : nullptr;
            revision_ = world.scene_revision();
        }
        return found_;
    }

private:
    uint64_t revision_ = UINT64_MAX;  // none yet
    SceneObject* object_ = nullptr;
    T* found_ = nullptr;
};

}  // namespace marbelo
