// Kinematic pieces moved by code (a turning propeller, a swinging door, a sliding barrier). Each
// is driven over the next step with the velocity that lands it on its new place, so that what it
// meets on the way is pushed rather than passed through, and it lands exactly there after the step.
// A piece with nothing dynamic anywhere near cannot push anything: Box2D would solve it alone, in
// an island of its own, only to land it where the code put it. Such a piece sleeps through the
// solve and is put in place after it, which leaves the step the same at a fraction of its cost.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_entry.h"

namespace marbelo {

namespace {

// How far beyond its shape Box2D's broad phase may keep a collider's box: a margin, and up to
// four more before it moves the box again. It stretches the box of a moving collider further,
// four times its last move. Two colliders whose boxes, each grown that far, are apart cannot be
// paired, nor meet, in this step.
constexpr float box_slack = 5.0f * b2_aabbExtension;

// Up to this many dynamic bodies (a level has a ball or two) a piece looks at each one's reach;
// more are kept in order first (see note_dynamic_reach).
constexpr size_t few_reaches = 8;

/// The box around a body's colliders, grown as far as Box2D may pair them with something in
/// this step, with a bit more room since the body's velocity may change in the step.
b2AABB reach_of(const b2Body& body, bool one_part_each) {
    b2AABB box{{0.0f, 0.0f}, {0.0f, 0.0f}};
    bool first = true;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int child = 0, parts = one_part_each ? 1 : child_count(*f->GetShape()); child < parts; ++child) {
            if (first) box = f->GetAABB(child); else box.Combine(f->GetAABB(child));
            first = false;
        }
    float travel = body.GetLinearVelocity().Length() * PhysicsWorld::fixed_step;
    return grown(box, box_slack + b2_aabbExtension + 6.0f * travel);
}

}  // namespace

// The reaches are kept in order of their left edges, each with the rightmost right edge of it
// and those before it: a box looks only at the reaches that start left of its right edge, from
// the nearest back, and stops where none of the rest reaches its left edge. On a wide level most
// pieces then test a few reaches instead of all. The list keeps last step's order, which bodies
// seldom change from one step to the next, so putting it in order again is one look at each.
void PhysicsWorld::note_dynamic_reach() {
    if (reach_stale_) {
        reach_stale_ = false;
        dynamic_reach_.clear();
        for (Entry* e : dynamic_) {
            e->reach_kept = false;
            if (e->body->GetFixtureList()) dynamic_reach_.push_back({e, {}, 0.0f});
        }
    }
    for (Reach& r : dynamic_reach_) {
        if (r.entry->reach_kept && !r.entry->body->IsAwake()) continue;
        r.box = reach_of(*r.entry->body, r.entry->one_part_each);
        // A box with a NaN in it overlaps every box (b2TestOverlap finds no gap): it stands for
        // the whole world, which also keeps the order of the list well defined.
        if (std::isnan(r.box.lowerBound.x + r.box.lowerBound.y + r.box.upperBound.x + r.box.upperBound.y))
            r.box = {{-b2_maxFloat, -b2_maxFloat}, {b2_maxFloat, b2_maxFloat}};
        r.entry->reach_kept = !r.entry->body->IsAwake();
    }
    if (dynamic_reach_.size() < few_reaches) return;  // looked through one by one
    for (size_t i = 1; i < dynamic_reach_.size(); ++i) {
        if (!(dynamic_reach_[i].box.lowerBound.x < dynamic_reach_[i - 1].box.lowerBound.x)) continue;
        Reach moved = dynamic_reach_[i];
        size_t j = i;
        for (; j > 0 && moved.box.lowerBound.x < dynamic_reach_[j - 1].box.lowerBound.x; --j) dynamic_reach_[j] = dynamic_reach_[j - 1];
        dynamic_reach_[j] = moved;
    }
    float right = -b2_maxFloat;
    for (Reach& r : dynamic_reach_) r.right_so_far = right = std::max(right, r.box.upperBound.x);
}

bool PhysicsWorld::meets_a_dynamic_reach(const b2AABB& box) const {
    if (dynamic_reach_.size() < few_reaches)
        return std::any_of(dynamic_reach_.begin(), dynamic_reach_.end(), [&](const Reach& r) { return b2TestOverlap(r.box, box); });
    auto end = std::upper_bound(dynamic_reach_.begin(), dynamic_reach_.end(), box.upperBound.x,
                                [](float x, const Reach& r) { return x < r.box.lowerBound.x; });
    for (auto it = end; it != dynamic_reach_.begin();) {
        --it;
        if (it->right_so_far < box.lowerBound.x) return false;
        if (b2TestOverlap(it->box, box)) return true;
    }
    return false;
}

/// A coarser box than the one below, from the body's origin alone: every collider stays within
/// its reach of the origin, and the centre of its box moves no further than the origin's travel
/// and the turn times the turn reach. Most pieces are far from every ball: this spares them the
/// boxes of their shapes.
bool PhysicsWorld::far_from_dynamic_bodies(const Entry& entry) const {
    if (entry.shape_reach >= b2_maxFloat) return false;
    b2Vec2 from = entry.body->GetPosition(), to = entry.drive_position;
    // A point turned by an angle moves by the chord, at most the angle (taken the long way round
    // or not) and at most two radii.
    float turn = std::min(std::fabs(entry.drive_angle - entry.body->GetAngle()), 2.0f);
    float centre_travel = (to - from).Length() + entry.turn_reach * turn;
    float room = entry.shape_reach + box_slack + b2_linearSlop + b2_aabbMultiplier * centre_travel;
    b2AABB way{b2Min(from, to), b2Max(from, to)};
    way = grown(way, room * 1.01f + 0.01f);
    return !meets_a_dynamic_reach(way);
}

bool PhysicsWorld::clear_of_dynamic_bodies(const Entry& entry) const {
    const b2Body& body = *entry.body;
    if (body.GetContactList()) return false;  // Box2D pairs a kinematic body with dynamic ones only
    if (far_from_dynamic_bodies(entry)) return true;
    // The box around the way of every collider, each grown by how far its box may be stretched.
    const b2Transform& from = body.GetTransform();
    b2Transform to(entry.drive_position, b2Rot(entry.drive_angle));
    b2AABB way{{0.0f, 0.0f}, {0.0f, 0.0f}};
    bool first = true;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int child = 0; child < entry.parts_of(*f); ++child) {
            b2AABB start, end, part;
            f->GetShape()->ComputeAABB(&start, from, child);
            f->GetShape()->ComputeAABB(&end, to, child);
            part.Combine(start, end);
            part = grown(part, box_slack + b2_linearSlop + b2_aabbMultiplier * (end.GetCenter() - start.GetCenter()).Length());
            if (first) way = part; else way.Combine(part);
            first = false;
        }
    return !meets_a_dynamic_reach(way);
}

void PhysicsWorld::settle_driven_bodies() { finish_drives(); }

// driven_ may list an entry whose drive was called off (it is then no longer `driven`), or list
// one twice: each drive is done once, by the entry's flag.
void PhysicsWorld::start_drives() {
    // A piece put in place and not moved again is awake and still, as one driven there would be.
    for (Entry* e : placed_)
        if (!e->driven && e->body->GetType() == b2_kinematicBody && e->body->IsEnabled()) e->body->SetAwake(true);
    placed_.clear();
    if (!driven_.empty()) note_dynamic_reach();
    for (Entry* e : driven_) {
        if (!e->driven) continue;
        if (e->body->GetType() != b2_kinematicBody || !e->body->IsEnabled()) {
            e->driven = false;
            e->body->SetTransform(e->drive_position, e->drive_angle);
            continue;
        }
        if (clear_of_dynamic_bodies(*e)) {
            e->placing = true;
            e->body->SetAwake(false);  // out of the solve; it also stands still, as after a drive
            continue;
        }
        b2Vec2 delta = e->drive_position - e->body->GetPosition();
        e->body->SetLinearVelocity((1.0f / fixed_step) * delta);
        // The shorter way round: a door set from 350 to -8 degrees turns 2 degrees, not 358.
        float turn = std::remainder(e->drive_angle - e->body->GetAngle(), 2.0f * b2_pi);
        e->body->SetAngularVelocity(turn / fixed_step);
        e->body->SetAwake(true);
    }
}

void PhysicsWorld::finish_drives() {
    // Box2D caps a step's travel: land exactly where the code put the body, and stop there.
    for (Entry* e : driven_) {
        if (!e->driven) continue;
        e->driven = false;
        e->body->SetTransform(e->drive_position, e->drive_angle);
        if (e->placing) {
            e->placing = false;
            placed_.push_back(e);
            continue;  // asleep: it has no velocity
        }
        e->body->SetLinearVelocity({0.0f, 0.0f});
        e->body->SetAngularVelocity(0.0f);
    }
    driven_.clear();
}

}  // namespace marbelo
