#pragma once
// What the physics world keeps for each body, shared by its files (physics.cpp builds and steps
// the bodies, physics_triggers.cpp tests trigger areas against moving non-dynamic colliders).
#include <box2d/box2d.h>

#include "engine/physics/physics.h"

namespace marbelo {

struct PhysicsWorld::Entry {
    SceneObject* object = nullptr;
    ObjectRef ref;
    b2Body* body = nullptr;
    Vec2 built_scale{1.0f, 1.0f};
    BodyConstraints constraints;
    bool moved_by_code = false;  // a static collider that code moves takes part in trigger tests
    // A kinematic body moved by code is driven to its new place over the next step, so what
    // it pushes is pushed rather than passed through.
    bool driven = false;
    b2Vec2 drive_position{0.0f, 0.0f};
    float drive_angle = 0.0f;
    bool placing = false;  // nothing dynamic is near: it is put in place after this step's solve
    // How far from the body's origin its colliders reach, whatever way it is turned, and how
    // far the centre of a collider's box may move as the body turns one radian.
    float shape_reach = 0.0f;
    float turn_reach = 0.0f;
    // Every collider is a circle or a polygon, in one part: the steps then read a collider's box
    // without looking at its shape.
    bool one_part_each = false;
    void note_shape_reach();
    int parts_of(const b2Fixture& f) const;
    // The last two physics states, for drawing between them (drawing only).
    b2Vec2 previous_position{0.0f, 0.0f};
    float previous_angle = 0.0f;
    b2Vec2 stepped_position{0.0f, 0.0f};
    float stepped_angle = 0.0f;
    bool has_steps = false;
    bool awake_before_step = false;  // a body asleep before and after a step did not move in it
    // Its reach was taken while it slept, and no step has seen it awake since: a sleeping body
    // has no velocity, and its colliders' boxes stay where they are (see note_dynamic_reach).
    bool reach_kept = false;
    // Forces the frame ticks added, and the ones every step of this frame applies.
    b2Vec2 frame_force{0.0f, 0.0f};
    b2Vec2 step_force{0.0f, 0.0f};
    bool pushed = false;  // listed in pushed_
    bool force_applied = false;  // Box2D holds step_force for this step (the body was awake)
    b2Vec2 clamped_force() const;
    bool trigger_mover = false;  // listed in trigger_movers_
};

/// One fixture (one child of its shape) of a trigger mover and the box its neighbours were
/// looked up in: while the fixture stays inside it, no other fixed collider can reach it.
struct PhysicsWorld::Watch {
    b2Fixture* fixture = nullptr;
    int child = 0;
    Entry* owner = nullptr;
    b2AABB box;
    // Where Box2D keeps the fixture's box (it stays there while the fixture lives): the steps
    // read it without going through the fixture.
    const b2AABB* now = nullptr;
};

/// A fixed collider in a watched box, with what the steps read of it at hand.
struct PhysicsWorld::Neighbour {
    size_t watch = 0;
    b2Fixture* fixture = nullptr;
    Entry* owner = nullptr;
    const b2AABB* box = nullptr;  // the collider's own box (Box2D's, child 0)
};

/// The box within which a dynamic body may be paired with something this step, and the rightmost
/// right edge of it and of the boxes before it in the list (see PhysicsWorld::note_dynamic_reach).
struct PhysicsWorld::Reach {
    Entry* entry = nullptr;
    b2AABB box;
    float right_so_far = 0.0f;
};

inline PhysicsWorld::Entry* PhysicsWorld::owner_of(const b2Fixture& f) {
    return reinterpret_cast<PhysicsWorld::Entry*>(const_cast<b2Fixture&>(f).GetUserData().pointer);  // Box2D has no const getter
}

/// How many parts Box2D keeps a shape in: one, but for a chain (asked without a virtual call,
/// since the steps ask it for every body they look at).
inline int child_count(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_chain ? shape.GetChildCount() : 1;
}

inline int PhysicsWorld::Entry::parts_of(const b2Fixture& f) const {
    return one_part_each ? 1 : child_count(*f.GetShape());
}

/// The box grown by `by` on every side.
inline b2AABB grown(b2AABB box, float by) {
    box.lowerBound -= b2Vec2(by, by);
    box.upperBound += b2Vec2(by, by);
    return box;
}

/// True when one object is the other or one of its ancestors: an object never meets its own parts.
bool same_family(const SceneObject* a, const SceneObject* b);

}  // namespace marbelo
