#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/scene_object.h"
#include "engine/scene/physical_limits.h"
#include "engine/physics/physics_entry.h"

namespace marbelo {

namespace {

// Steps of one frame over which no pushed body can fall asleep (b2_timeToSleep is 0.5 s).
constexpr int max_steps_with_forces_kept = 15;

b2BodyType to_box2d(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// What component code hands the physics is clamped into the ranges of physical_limits.h: Box2D
// asserts on a non-finite position, and a body of astronomic size overflows its mass.
using Q = PhysicalQuantity;

b2Vec2 world_point(Vec3 p) { return {clamp_to(Q::Coordinate, p.x), clamp_to(Q::Coordinate, p.y)}; }
float world_angle(float degrees) { return clamp_to(Q::Rotation, degrees) / degrees_per_radian; }
float shape_size(float size) { return std::max(clamp_to(Q::Size, size), 0.002f); }
b2Vec2 shape_point(float x, float y) { return {clamp_to(Q::Offset, x), clamp_to(Q::Offset, y)}; }

/// Box2D needs 3 to 8 corners of a convex polygon with some area.
bool is_sound_polygon(const std::vector<b2Vec2>& p) {
    if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
    float area = 0.0f;
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        b2Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        area += a.x * b.y - b.x * a.y;
        float turn = b2Cross(b - a, c - b);
        if (std::fabs(turn) < 1e-6f) return false;
        int s = turn > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return std::fabs(area) * 0.5f > 1e-4f;
}

/// The point a polygon is symmetric about, when it is (a box is): its box is centred on it
/// however it is turned.
std::optional<b2Vec2> centre_of_symmetry(const b2PolygonShape& polygon) {
    int n = polygon.m_count;
    if (n % 2 != 0) return std::nullopt;
    b2Vec2 centre = 0.5f * (polygon.m_vertices[0] + polygon.m_vertices[n / 2]);
    for (int i = 1; i < n / 2; ++i) {
        b2Vec2 off = 0.5f * (polygon.m_vertices[i] + polygon.m_vertices[i + n / 2]) - centre;
        if (std::fabs(off.x) > 1e-5f || std::fabs(off.y) > 1e-5f) return std::nullopt;
    }
    return centre;
}

}  // namespace

/// How far a body's colliders reach from its origin, and how far the centre of a collider's box
/// may move for each radian the body turns (bounds, with a bit more room for rounding).
void PhysicsWorld::Entry::note_shape_reach() {
    one_part_each = false;
    shape_reach = 0.0f;
    float centre_reach = 0.0f;
    bool all_symmetric = true;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        float farthest = 0.0f;
        if (shape->GetType() == b2Shape::e_circle) {
            b2Vec2 centre = static_cast<const b2CircleShape*>(shape)->m_p;
            farthest = centre.Length();
            centre_reach = std::max(centre_reach, farthest);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i) farthest = std::max(farthest, polygon->m_vertices[i].Length());
            if (auto centre = centre_of_symmetry(*polygon)) centre_reach = std::max(centre_reach, centre->Length());
            else all_symmetric = false;
        } else {
            shape_reach = turn_reach = b2_maxFloat;  // we build no other shapes; never trust a bound for one
            return;
        }
        shape_reach = std::max(shape_reach, farthest + shape->m_radius);
    }
    one_part_each = true;
    shape_reach = shape_reach * 1.001f + 0.001f;
    // A corner of a box moves at most as far as the farthest point of its shape (times the turn);
    // the centre of a box around a symmetric shape moves with that shape's centre.
    turn_reach = all_symmetric ? centre_reach * 1.001f + 0.001f : 1.5f * shape_reach;
}

bool same_family(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* o = a; o; o = o->parent())
        if (o == b) return true;
    for (const SceneObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

/// The Body that components see; a thin view on the Box2D body of its entry. Every Body is one
/// of these: an object finds its entry through it, without a lookup.
class PhysicsWorld::BoxBody final : public Body {
public:
    BoxBody(PhysicsWorld& world, Entry& entry) : world_(world), entry_(entry), body_(entry.body), live_(&entry) {}
    /// The entry, when it is one of `world`'s and still stands.
    Entry* entry_in(const PhysicsWorld& world) const { return &world == &world_ ? live_ : nullptr; }
    void detach() { live_ = nullptr; }
    BodyType type() const override {
        switch (body_->GetType()) {
            case b2_staticBody: return BodyType::Static;
            case b2_kinematicBody: return BodyType::Kinematic;
            default: return BodyType::Dynamic;
        }
    }
    void set_type(BodyType type) override {
        body_->SetType(to_box2d(type));
        world_.roster_changed();
    }
    Vec2 velocity() const override {
        b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    void set_velocity(Vec2 v) override { body_->SetLinearVelocity({clamp_to(Q::Speed, v.x), clamp_to(Q::Speed, v.y)}); }
    // Collected for the steps of the next frame (see PhysicsWorld::begin_frame).
    void add_force(Vec2 f) override {
        if (f.x == 0.0f && f.y == 0.0f) return;
        entry_.frame_force += b2Vec2(clamp_to(Q::Force, f.x), clamp_to(Q::Force, f.y));
        body_->SetAwake(true);
        if (!entry_.pushed) {
            entry_.pushed = true;
            world_.pushed_.push_back(&entry_);
        }
    }
    BodyConstraints constraints() const override { return entry_.constraints; }
    void set_constraints(BodyConstraints c) override {
        entry_.constraints = c;
        body_->SetFixedRotation(c.freeze_rotation);
        b2Vec2 v = body_->GetLinearVelocity();
        if (c.freeze_x) v.x = 0.0f;
        if (c.freeze_y) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }

private:
    PhysicsWorld& world_;
    Entry& entry_;
    b2Body* body_;
    Entry* live_;  // null once the body is gone
};

/// Which pairs of colliders may meet at all. An object and its descendants never meet (the hole
/// and its own slow-down area, a door and its leaf), and two trigger areas never meet (a star
/// flying across the hole, a slow-down area sliding over a heart): in play only bodies enter areas.
bool PhysicsWorld::may_meet(b2Fixture& a, b2Fixture& b) {
    if (a.IsSensor() && b.IsSensor()) return false;
    Entry* ea = owner_of(a);
    Entry* eb = owner_of(b);
    if (!ea || !eb) return true;
    return !same_family(ea->object, eb->object);
}

/// Box2D asks it before it makes a contact between two fixtures.
class PhysicsWorld::PairFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) && may_meet(*a, *b);
    }
};

/// Collects Box2D's begin and end callbacks during a step; they are handed out after it,
/// since nothing may change the world inside a callback.
class PhysicsWorld::ContactCollector final : public b2ContactListener {
public:
    std::vector<PhysicsEvent>* out = nullptr;
    std::vector<PhysicsEvent> pending;  // callbacks outside a step (a body disabled by code)

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        Entry* a = owner_of(*contact->GetFixtureA());
        Entry* b = owner_of(*contact->GetFixtureB());
        if (!a || !b || a == b) return;
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        PhysicsEvent::Kind kind;
        if (trigger) {
            kind = begin ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::TriggerExit;
        } else if (begin) {
            kind = PhysicsEvent::Kind::Contact;
        } else {
            return;
        }
        auto& sink = out ? *out : pending;
        sink.push_back({kind, a->ref, b->ref});
        sink.push_back({kind, b->ref, a->ref});
    }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      collector_(std::make_unique<ContactCollector>()),
      filter_(std::make_unique<PairFilter>()) {
    world_->SetContactListener(collector_.get());
    world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Entry* PhysicsWorld::entry_of(const SceneObject& object) const {
    auto* body = static_cast<const BoxBody*>(object.body());
    return body ? body->entry_in(*this) : nullptr;
}

void PhysicsWorld::add_object(SceneObject& object) {
    if (!object.body_def && object.colliders.empty()) return;
    if (entry_of(object)) return;
    BodyDef fixed;
    fixed.type = BodyType::Static;
    BodyDef def = object.body_def.value_or(fixed);
    b2BodyDef bd;
    bd.type = to_box2d(def.type);
    bd.position = world_point(object.position());
    bd.angle = world_angle(object.world_rotation());
    bd.gravityScale = clamp_to(Q::GravityScale, def.gravity_scale);
    bd.linearDamping = clamp_to(Q::Damping, def.linear_damping);
    bd.angularDamping = clamp_to(Q::Damping, def.angular_damping);
    bd.fixedRotation = def.constraints.freeze_rotation;
    bd.bullet = def.bullet;
    bd.enabled = object.active_in_hierarchy();

    auto entry = std::make_unique<Entry>();
    entry->object = &object;
    entry->ref = &object;
    entry->body = world_->CreateBody(&bd);
    entry->constraints = def.constraints;
    build_fixtures(*entry);
    object.set_body(std::make_unique<BoxBody>(*this, *entry));
    entries_.push_back(std::move(entry));
    roster_changed();
}

void PhysicsWorld::build_fixtures(Entry& entry) {
    for (b2Fixture* f = entry.body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        entry.body->DestroyFixture(f);
        f = next;
    }
    // Watched neighbours are fixtures of fixed colliders: their lists must be made again.
    if (entry.body->GetType() != b2_dynamicBody) watches_stale_ = true;
    reach_stale_ = true;  // a dynamic body left with no collider has no reach
    Vec2 s = entry.object->world_scale();
    entry.built_scale = s;
    float sx = std::max(std::fabs(clamp_to(Q::Scale, s.x)), 1e-4f), sy = std::max(std::fabs(clamp_to(Q::Scale, s.y)), 1e-4f);
    for (const ColliderDef& c : entry.object->colliders) {
        b2FixtureDef fd;
        fd.density = clamp_to(Q::Density, c.density);
        fd.friction = clamp_to(Q::Friction, c.friction);
        fd.restitution = clamp_to(Q::Restitution, c.restitution);
        fd.isSensor = c.trigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2Vec2 offset = shape_point(c.offset.x * sx, c.offset.y * sy);
        switch (c.shape) {
            case ColliderShape::Circle:
                circle.m_radius = shape_size(c.radius * std::max(sx, sy));
                circle.m_p = offset;
                fd.shape = &circle;
                break;
            case ColliderShape::Box:
                polygon.SetAsBox(shape_size(c.size.x * sx * 0.5f), shape_size(c.size.y * sy * 0.5f), offset, 0.0f);
                fd.shape = &polygon;
                break;
            case ColliderShape::Polygon: {
                std::vector<b2Vec2> points;
                for (Vec2 p : c.points) points.push_back(shape_point(p.x * sx + offset.x, p.y * sy + offset.y));
                if (!is_sound_polygon(points)) continue;  // Box2D would assert on it; never crash on one
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                fd.shape = &polygon;
                break;
            }
        }
        entry.body->CreateFixture(&fd);
    }
    entry.note_shape_reach();
}

void PhysicsWorld::remove_object(SceneObject& object) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->object == &object; });
    if (it == entries_.end()) return;
    Entry* gone = it->get();
    collector_->out = nullptr;
    world_->DestroyBody(gone->body);
    std::erase_if(static_overlaps_, [&](const Overlap& o) { return o.first == gone || o.second == gone; });
    std::erase(pushed_, gone);
    std::erase(pushing_, gone);
    std::erase(driven_, gone);
    std::erase(placed_, gone);
    if (auto* body = static_cast<BoxBody*>(object.body()); body && body->entry_in(*this) == gone) body->detach();
    entries_.erase(it);
    roster_changed();
}

void PhysicsWorld::set_enabled(SceneObject& object, bool enabled) {
    if (Entry* e = entry_of(object)) {
        e->body->SetEnabled(enabled);
        roster_changed();
    }
}

void PhysicsWorld::roster_changed() {
    roster_stale_ = true;
    statics_moved_ = true;
}

void PhysicsWorld::refresh_roster() {
    if (!roster_stale_) return;
    roster_stale_ = false;
    watches_stale_ = true;
    reach_stale_ = true;
    moving_.clear();
    dynamic_.clear();
    trigger_movers_.clear();
    for (auto& e : entries_) {
        b2BodyType type = e->body->GetType();
        if (type != b2_staticBody) moving_.push_back(e.get());
        if (type == b2_dynamicBody && e->body->IsEnabled()) dynamic_.push_back(e.get());
        e->trigger_mover = type != b2_dynamicBody && e->body->IsEnabled() && (e->moved_by_code || type == b2_kinematicBody);
        if (e->trigger_mover) trigger_movers_.push_back(e.get());
    }
}

void PhysicsWorld::sync_from_object(SceneObject& object) {
    if (writing_back_ || !object.body()) return;  // only objects with a body have an entry
    Entry* e = entry_of(object);
    if (!e) return;
    Vec2 s = object.world_scale();
    if (s.x != e->built_scale.x || s.y != e->built_scale.y) build_fixtures(*e);
    b2Vec2 p = world_point(object.position());
    float angle = world_angle(object.world_rotation());
    if (!e->moved_by_code) {
        e->moved_by_code = true;
        roster_changed();  // a fixed collider becomes a mover
    }
    if (e->body->GetType() != b2_dynamicBody) statics_moved_ = true;
    if (e->body->GetType() == b2_kinematicBody && e->body->IsEnabled()) {
        if (!e->driven) driven_.push_back(e);
        e->driven = true;
        e->drive_position = p;
        e->drive_angle = angle;
        return;
    }
    e->driven = false;
    e->body->SetTransform(p, angle);
    e->body->SetAwake(true);
}

Body& PhysicsWorld::add_body(SceneObject& object, BodyType type) {
    if (!object.body()) {
        BodyDef def;
        def.type = type;
        object.body_def = def;
        add_object(object);
    }
    // From now on the object has a body of its own, not just colliders held in place.
    if (!object.body_def) {
        BodyDef def;
        def.type = type;
        object.body_def = def;
    }
    Entry* e = entry_of(object);
    if (e && e->driven && type != BodyType::Kinematic) {
        e->driven = false;
        e->body->SetTransform(e->drive_position, e->drive_angle);
    }
    object.body()->set_type(type);
    return *object.body();
}

void PhysicsWorld::begin_frame() {
    steps_this_frame_ = 0;
    for (Entry* e : pushing_) e->step_force = {0.0f, 0.0f};
    pushing_.swap(pushed_);
    pushed_.clear();
    for (Entry* e : pushing_) {
        e->step_force = e->frame_force;
        e->frame_force = {0.0f, 0.0f};
        e->pushed = false;
    }
}

void PhysicsWorld::step(std::vector<PhysicsEvent>& events) {
    for (auto& e : collector_->pending) events.push_back(e);
    collector_->pending.clear();
    refresh_roster();
    apply_forces();
    prepare_step();
    start_drives();
    collector_->out = &events;
    // Box2D would clear the force of every body after the step, the fixed walls too; only the
    // pushed ones have one. A pushed body was woken by its push, so it cannot fall asleep (which
    // clears its force) in the steps of the next third of a second: over those, the forces are
    // taken back one by one instead.
    bool forces_taken_back = ++steps_this_frame_ <= max_steps_with_forces_kept;
    world_->SetAutoClearForces(!forces_taken_back);
    world_->Step(fixed_step, 8, 3);
    collector_->out = nullptr;
    world_->SetAutoClearForces(true);  // Box2D's own way for anything else that steps the world
    if (forces_taken_back) take_back_forces();
    finish_drives();
    settle_moving_bodies();
    collect_static_triggers(events);
}

b2Vec2 PhysicsWorld::Entry::clamped_force() const {
    return {clamp_to(Q::Force, step_force.x), clamp_to(Q::Force, step_force.y)};
}

void PhysicsWorld::apply_forces() {
    for (Entry* e : pushing_) {
        b2Vec2 f = e->clamped_force();
        // Box2D holds no force for a sleeping body.
        e->force_applied = (f.x != 0.0f || f.y != 0.0f) && e->body->IsAwake() && e->body->GetType() == b2_dynamicBody;
        if (e->force_applied) e->body->ApplyForceToCenter(f, false);
    }
}

/// Leaves each pushed body with no force, as Box2D's own clearing would: f - f is exactly zero.
void PhysicsWorld::take_back_forces() {
    for (Entry* e : pushing_) {
        if (!e->force_applied) continue;
        e->force_applied = false;
        e->body->ApplyForceToCenter(-e->clamped_force(), false);
    }
}

/// Notes where each body starts the step (for drawing between steps and for axis freezes), and
/// takes a frozen axis out of its velocity. Fixed bodies do not move in a step.
void PhysicsWorld::prepare_step() {
    for (Entry* e : moving_) {
        b2Body& body = *e->body;
        // A kinematic body with a velocity moves in this step: trigger areas may see it arrive.
        if (body.GetType() == b2_kinematicBody && body.IsEnabled() &&
            (body.GetLinearVelocity().LengthSquared() > 0.0f || body.GetAngularVelocity() != 0.0f))
            statics_moved_ = true;
        e->previous_position = body.GetPosition();
        e->previous_angle = body.GetAngle();
        e->awake_before_step = body.IsAwake();
        if (!e->constraints.freeze_x && !e->constraints.freeze_y) continue;
        b2Vec2 v = body.GetLinearVelocity();
        if (e->constraints.freeze_x) v.x = 0.0f;
        if (e->constraints.freeze_y) v.y = 0.0f;
        body.SetLinearVelocity(v);
    }
}

namespace {

/// A body written back moves its object's children without their bodies (see Game::on_transform_changed).
bool inside_a_body(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o->body()) return true;
    return false;
}

}  // namespace

/// Axis freezes: physics must not change a frozen coordinate.
void PhysicsWorld::restore_frozen_axes(Entry& e) {
    b2Vec2 p = e.body->GetPosition();
    b2Vec2 v = e.body->GetLinearVelocity();
    if (e.constraints.freeze_x) p.x = e.previous_position.x, v.x = 0.0f;
    if (e.constraints.freeze_y) p.y = e.previous_position.y, v.y = 0.0f;
    e.body->SetTransform(p, e.body->GetAngle());
    e.body->SetLinearVelocity(v);
}

/// Only bodies awake at some time in the step can have moved: a sleeping one's object already
/// stands where the body is, since code that moves it wakes it (see sync_from_object), unless
/// the object is part of another body's object, which physics may have moved without it.
void PhysicsWorld::write_back(Entry& e) {
    if (e.body->GetType() != b2_dynamicBody || !e.body->IsEnabled()) return;
    if (!e.awake_before_step && !e.body->IsAwake() && !inside_a_body(*e.object)) return;
    SceneObject& o = *e.object;
    b2Vec2 p = e.body->GetPosition();
    float parent_rotation = o.world_rotation() - o.rotation();
    o.set_position({p.x, p.y, o.position().z});
    o.set_rotation(e.body->GetAngle() * degrees_per_radian - parent_rotation);
}

/// After the step, in one pass over the bodies it can move: frozen axes are put back, the pose
/// is noted for drawing, and objects follow their bodies. An object moved here moves no body
/// (see sync_from_object), so each body is done whole before the next.
void PhysicsWorld::settle_moving_bodies() {
    writing_back_ = true;
    for (Entry* e : moving_) {
        if (e->constraints.freeze_x || e->constraints.freeze_y) restore_frozen_axes(*e);
        e->stepped_position = e->body->GetPosition();
        e->stepped_angle = e->body->GetAngle();
        e->has_steps = true;
        if (e->awake_before_step || e->body->IsAwake()) e->reach_kept = false;  // it may have moved
        write_back(*e);
    }
    writing_back_ = false;
}

Bounds PhysicsWorld::bounds(const SceneObject& object) const {
    Entry* e = entry_of(object);
    Vec3 p = object.position();
    if (!e || !e->body->GetFixtureList()) return {{p.x, p.y}, {p.x, p.y}};
    b2AABB box;
    bool first = true;
    for (b2Fixture* f = e->body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB fb;
        f->GetShape()->ComputeAABB(&fb, e->body->GetTransform(), 0);
        if (first) box = fb; else box.Combine(fb);
        first = false;
    }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

std::optional<DrawPose> PhysicsWorld::draw_pose(const SceneObject& object, float alpha) const {
    Entry* e = entry_of(object);
    if (!e || !e->has_steps || e->body->GetType() != b2_dynamicBody || !e->body->IsEnabled()) return std::nullopt;
    // Moved by code since the last step (a teleport): draw it where it is, not gliding there.
    b2Vec2 now = e->body->GetPosition();
    if (now.x != e->stepped_position.x || now.y != e->stepped_position.y || e->body->GetAngle() != e->stepped_angle)
        return std::nullopt;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    b2Vec2 p = e->previous_position + alpha * (e->stepped_position - e->previous_position);
    float angle = e->previous_angle + alpha * (e->stepped_angle - e->previous_angle);
    return DrawPose{{now.x, now.y}, e->stepped_angle * degrees_per_radian, {p.x, p.y}, angle * degrees_per_radian};
}

SceneObject* PhysicsWorld::pick(Vec2 point) const {
    // Later entries were built later, that is further down the scene order: they are on top.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Entry& e = **it;
        if (!e.body->IsEnabled()) continue;
        for (b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext())
            if (f->TestPoint({point.x, point.y})) return e.object;
    }
    return nullptr;
}

}  // namespace marbelo
