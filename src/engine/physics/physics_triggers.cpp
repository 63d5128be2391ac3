// Trigger areas against colliders that are not dynamic bodies: Box2D makes no contact unless a
// dynamic body takes part, yet a kinematic obstacle or a collider moved by code entering a
// trigger area must still count. Only the colliders that move can start or stop touching, so
// the work follows the movers, and fixed pairs are never tested.
#include <algorithm>

#include "core/scene_object.h"
#include "engine/physics/physics_entry.h"

namespace marbelo {

namespace {

// How far around a moving collider its neighbours are looked up: a piece that turns on the spot
// or sways a little stays inside its box for good, one that travels looks again every few steps.
constexpr float watch_margin = 0.5f;

}  // namespace

/// The fixed colliders in a watched box that may meet the watched fixture, where one of the two
/// is a trigger area. Other movers are left out: they are tested against the movers directly.
class PhysicsWorld::Neighbours final : public b2QueryCallback {
public:
    Neighbours(size_t index, const Watch& watch, std::vector<Neighbour>& out)
        : index_(index), watch_(watch), out_(out) {}
    bool ReportFixture(b2Fixture* other) override {
        Entry* e = owner_of(*other);
        if (!e || e == watch_.owner || e->trigger_mover || e->body->GetType() == b2_dynamicBody || !e->body->IsEnabled())
            return true;
        if (!watch_.fixture->IsSensor() && !other->IsSensor()) return true;  // solids meet through Box2D
        if (!may_meet(*watch_.fixture, *other) || same_family(watch_.owner->object, e->object)) return true;
        out_.push_back({index_, other, e, &other->GetAABB(0)});
        return true;
    }

private:
    size_t index_;
    const Watch& watch_;
    std::vector<Neighbour>& out_;
};

void PhysicsWorld::watch_movers() {
    watches_stale_ = false;
    watches_.clear();
    neighbours_.clear();
    mover_pairs_.clear();
    for (Entry* mover : trigger_movers_)
        for (b2Fixture* f = mover->body->GetFixtureList(); f; f = f->GetNext())
            for (int child = 0; child < mover->parts_of(*f); ++child)
                watches_.push_back({f, child, mover, grown(f->GetAABB(child), watch_margin), &f->GetAABB(child)});
    for (size_t i = 0; i < watches_.size(); ++i) {
        Neighbours nearby(i, watches_[i], neighbours_);
        world_->QueryAABB(&nearby, watches_[i].box);
    }
    // A moving area and a moving solid (two areas never meet), each pair in the order of the watches.
    for (size_t a = 0; a < watches_.size(); ++a) {
        if (!watches_[a].fixture->IsSensor()) continue;
        for (size_t s = 0; s < watches_.size(); ++s) {
            const Watch& solid = watches_[s];
            if (solid.fixture->IsSensor() || solid.owner == watches_[a].owner) continue;
            mover_pairs_.push_back({a, {s, solid.fixture, solid.owner, &solid.fixture->GetAABB(0)}});
        }
    }
}

bool PhysicsWorld::watched_boxes_hold() const {
    return std::all_of(watches_.begin(), watches_.end(),
                       [](const Watch& w) { return w.box.Contains(*w.now); });
}

/// Adds the pair when the watched fixture's shape overlaps `other` (child 0).
void PhysicsWorld::test_overlap(const Watch& watch, const Neighbour& other, std::vector<Overlap>& out) {
    // A hair of room: shapes that Box2D calls overlapping may have boxes a rounding error apart.
    if (!b2TestOverlap(grown(*watch.now, b2_linearSlop), *other.box)) return;
    if (!b2TestOverlap(watch.fixture->GetShape(), watch.child, other.fixture->GetShape(), 0, watch.owner->body->GetTransform(),
                       other.owner->body->GetTransform()))
        return;
    Entry* mover = watch.owner;
    Entry* owner = other.owner;
    out.push_back(mover < owner ? Overlap{mover, owner} : Overlap{owner, mover});
}

void PhysicsWorld::find_static_overlaps(std::vector<Overlap>& out) const {
    for (const Neighbour& other : neighbours_) test_overlap(watches_[other.watch], other, out);
    // Most pairs of movers are far apart: their boxes rule them out before the families are looked at.
    for (const auto& [index, solid] : mover_pairs_) {
        const Watch& area = watches_[index];
        if (!b2TestOverlap(grown(*area.now, b2_linearSlop), *solid.box)) continue;
        if (!may_meet(*area.fixture, *solid.fixture)) continue;
        test_overlap(area, solid, out);
    }
}

void PhysicsWorld::collect_static_triggers(std::vector<PhysicsEvent>& events) {
    if (!statics_moved_) return;  // nothing non-dynamic moved: the overlaps are as they were
    statics_moved_ = false;
    refresh_roster();
    if (watches_stale_ || !watched_boxes_hold()) watch_movers();
    std::vector<Overlap>& now = overlaps_now_;
    now.clear();
    find_static_overlaps(now);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    auto had = [](const std::vector<Overlap>& set, const Overlap& pair) {
        return std::binary_search(set.begin(), set.end(), pair);
    };
    for (auto& pair : now)
        if (!had(static_overlaps_, pair)) {
            events.push_back({PhysicsEvent::Kind::TriggerEnter, pair.first->ref, pair.second->ref});
            events.push_back({PhysicsEvent::Kind::TriggerEnter, pair.second->ref, pair.first->ref});
        }
    for (auto& pair : static_overlaps_)
        if (!had(now, pair)) {
            events.push_back({PhysicsEvent::Kind::TriggerExit, pair.first->ref, pair.second->ref});
            events.push_back({PhysicsEvent::Kind::TriggerExit, pair.second->ref, pair.first->ref});
        }
    static_overlaps_.swap(now);
}

}  // namespace marbelo
