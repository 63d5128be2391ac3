#pragma once
// The passes of a frame over the running scene: start steps, physics steps with their contact
// and trigger events, ticks, timed routines, animations and particles. It keeps the live lists the
// passes walk (components on active objects, those that tick, objects that animate), rebuilt only
// after the scene changed, so a steady frame walks them without allocating.
#include <memory>
#include <vector>

#include "core/component.h"
#include "core/fields.h"
#include "engine/physics/physics.h"

namespace marbelo {

class FramePasses {
public:
    using Roots = std::vector<std::unique_ptr<SceneObject>>;
    /// A component of the tick pass, with the flag its tick waits for (none: it always runs).
    struct Ticking {
        Component* component;
        const bool* runs;
    };

    explicit FramePasses(const Roots& roots);

    /// Something was added, removed, shown, hidden or reordered: the live lists are rebuilt when
    /// next needed, and the start and routine passes look again.
    void scene_changed() {
        live_stale_ = true;
        starts_due_ = true;
        routines_may_run_ = true;  // an object shown again may bring routines back into the pass
    }
    void component_enabled() { starts_due_ = true; }
    void routine_started() { routines_may_run_ = true; }

    void run_start_steps();
    /// Steps the physics world as many fixed steps as `delta_time` of game time allows and hands
    /// each step's events to the components of the objects involved.
    void run_physics(PhysicsWorld& physics, float delta_time);
    /// `world` tells whether the scene changed during the pass (its revision moved on).
    void run_ticks(float delta_time, const World& world);
    void run_routines(double clock);
    /// Particles past their lifetime are handed to `world` to destroy at the end of the frame.
    void run_animations(float delta_time, World& world);

    /// How far game time has run into the next physics step, 0..1 (drawing interpolates by it).
    float physics_alpha() const {
        float a = physics_time_ / PhysicsWorld::fixed_step;
        return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    }
    /// A new scene starts its physics time afresh.
    void reset_physics_time() { physics_time_ = 0.0f; }

private:
    class LiveWalk;
    void refresh_live();
    void deliver(const PhysicsEvent& event);

    const Roots& roots_;
    float physics_time_ = 0.0f;
    std::vector<Component*> live_;     // components on active objects, in scene order
    std::vector<Ticking> ticking_;     // those of them whose class has a tick, in the same order
    bool walking_live_ = false;  // a pass walks live_, ticking_ or animated_: they stay as they are
    bool live_stale_ = true;
    bool routines_may_run_ = true;  // a live component may hold a timed routine
    bool starts_due_ = true;  // some component may still need its start step
    std::vector<PhysicsEvent> events_;
    std::vector<Component*> listeners_;
    std::vector<SceneObject*> animated_;  // active objects with an animator or particles, in scene order
};

}  // namespace marbelo
