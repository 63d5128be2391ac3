#pragma once
// The 2D rigid body of a scene object, as components see it.
#include <vector>

#include "core/math.h"

namespace marbelo {

enum class BodyType { Static, Kinematic, Dynamic };

/// Frozen axes of a body; all false is "no constraint".
struct BodyConstraints {
    bool freeze_x = false;
    bool freeze_y = false;
    bool freeze_rotation = false;
    bool operator==(const BodyConstraints&) const = default;
};

/// An axis-aligned box in world units.
struct Bounds {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
};

class Body {
public:
    virtual ~Body() = default;
    virtual BodyType type() const = 0;
    virtual void set_type(BodyType type) = 0;
    virtual Vec2 velocity() const = 0;
    virtual void set_velocity(Vec2 velocity) = 0;
    /// A continuous force, applied over the next physics step.
    virtual void add_force(Vec2 force) = 0;
    virtual BodyConstraints constraints() const = 0;
    virtual void set_constraints(BodyConstraints constraints) = 0;
};

}  // namespace marbelo

namespace marbelo {

/// How a scene file describes a body; the physics world builds the real one from it.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float gravity_scale = 1.0f;
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    BodyConstraints constraints;
    bool bullet = false;  // continuous collision against other moving bodies
};

enum class ColliderShape { Box, Circle, Polygon };

/// One collision shape in the object's local units (scaled by the object's world scale).
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec2 size{1.0f, 1.0f};  // box
    float radius = 0.5f;  // circle
    std::vector<Vec2> points;  // polygon, counter-clockwise, at most 8
    Vec2 offset;
    bool trigger = false;
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;
};

}  // namespace marbelo
