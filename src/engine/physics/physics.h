#pragma once
// The game's 2D physics on Box2D 2.4: bodies built from scene data, contacts and trigger
// events collected during a step and handed out after it, axis freezes, and trigger areas
// that also see non-dynamic colliders (which Box2D alone does not report). An object never
// meets its own descendants, and a trigger area never reports another trigger area.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/body.h"
#include "core/object_ref.h"

class b2World;
struct b2AABB;
class b2Body;
class b2Fixture;

namespace marbelo {

class SceneObject;

struct PhysicsEvent {
    enum class Kind { Contact, TriggerEnter, TriggerExit };
    Kind kind;
    ObjectRef self;   // the object whose components hear of it
    ObjectRef other;  // the collider that met it
};

/// Where a body is after the last physics step, and where to draw it between the last two steps.
struct DrawPose {
    Vec2 stepped;
    float stepped_degrees = 0.0f;
    Vec2 drawn;
    float drawn_degrees = 0.0f;
};

class PhysicsWorld {
public:
    static constexpr float fixed_step = 0.02f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Builds the body of an object with colliders or a body definition (static when it has
    /// colliders but no definition). Does nothing for an object without either.
    void add_object(SceneObject& object);
    /// Removes an object's body (it is being destroyed).
    void remove_object(SceneObject& object);
    /// Bodies of inactive objects take no part in the simulation.
    void set_enabled(SceneObject& object, bool enabled);
    /// The object was moved, turned or scaled by code: its body follows.
    void sync_from_object(SceneObject& object);
    /// Puts pieces moved by code where the code left them, at once: while the game is paused no
    /// step drives them there, yet a propeller turning on screen must take its shape along.
    void settle_driven_bodies();
    /// Gives an object a body of `type`, or changes the type of the one it has.
    Body& add_body(SceneObject& object, BodyType type);

    /// A new frame begins: the forces its ticks added last frame act on every step of this
    /// one, and then are gone. A push held frame after frame is thus a steady force, whatever
    /// the frame rate, and nothing piles up over frames without a step (a paused game).
    void begin_frame();

    /// Runs one fixed step and appends what happened, for both sides of each meeting.
    void step(std::vector<PhysicsEvent>& events);

    /// The world box around an object's collision shapes; its position when it has none.
    Bounds bounds(const SceneObject& object) const;
    /// A dynamic body drawn `alpha` (0..1) of the way from its previous step to its last one.
    /// Nothing for other objects, or one moved by code since the last step. Drawing only.
    std::optional<DrawPose> draw_pose(const SceneObject& object, float alpha) const;
    /// The topmost object whose collision shape holds a world point, or nullptr.
    SceneObject* pick(Vec2 point) const;

    /// True while a step writes body poses back to their objects.
    bool writing_back() const { return writing_back_; }

private:
    friend struct BenchSeam;  // the bare baselines of the benchmarks step the Box2D world itself
    b2World& box2d() { return *world_; }

    class ContactCollector;
    class PairFilter;
    class BoxBody;
    class Neighbours;
    struct Entry;
    struct Watch;
    struct Neighbour;
    struct Reach;
    using Overlap = std::pair<Entry*, Entry*>;

    static bool may_meet(b2Fixture& a, b2Fixture& b);
    static Entry* owner_of(const b2Fixture& fixture);

    void build_fixtures(Entry& entry);
    Entry* entry_of(const SceneObject& object) const;
    /// Bodies were added, removed, enabled, disabled, retyped or reshaped: the lists go stale.
    void roster_changed();
    void refresh_roster();
    void apply_forces();
    void take_back_forces();
    void prepare_step();
    void settle_moving_bodies();
    void restore_frozen_axes(Entry& entry);
    /// Kinematic bodies moved by code get the velocity that lands them on their new place; one
    /// that nothing dynamic is near is put there after the step instead (see physics_drives.cpp).
    void start_drives();
    void finish_drives();
    void note_dynamic_reach();
    bool clear_of_dynamic_bodies(const Entry& entry) const;
    bool far_from_dynamic_bodies(const Entry& entry) const;
    bool meets_a_dynamic_reach(const b2AABB& box) const;
    void write_back(Entry& entry);
    void collect_static_triggers(std::vector<PhysicsEvent>& events);
    void watch_movers();
    bool watched_boxes_hold() const;
    void find_static_overlaps(std::vector<Overlap>& out) const;
    static void test_overlap(const Watch& watch, const Neighbour& other, std::vector<Overlap>& out);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactCollector> collector_;
    std::unique_ptr<PairFilter> filter_;
    std::vector<std::unique_ptr<Entry>> entries_;  // in build order: later ones are on top for taps
    // Most colliders of a level are fixed walls: a step only visits the bodies it can move and
    // the ones that code pushed or moved. The lists are in build order and rebuilt after a
    // change of the roster (see roster_changed).
    std::vector<Entry*> moving_;          // dynamic and kinematic bodies
    std::vector<Entry*> dynamic_;         // enabled dynamic bodies
    std::vector<Reach> dynamic_reach_;    // how far each may be paired with something this step
    bool reach_stale_ = true;             // the bodies of dynamic_reach_ are to be listed again
    std::vector<Entry*> trigger_movers_;  // enabled non-dynamic colliders that move (kinematic or moved by code)
    bool roster_stale_ = true;
    std::vector<Entry*> pushed_;    // given a force by this frame's ticks
    std::vector<Entry*> pushing_;   // whose force acts on this frame's steps
    int steps_this_frame_ = 0;
    std::vector<Entry*> driven_;    // kinematic bodies on their way to where code put them
    std::vector<Entry*> placed_;    // driven ones put in place by hand after the last step
    // Trigger overlaps among non-dynamic colliders, sorted; tested again only after one of
    // them moved, turned, changed shape, type or enabled state, or came or went.
    std::vector<Overlap> static_overlaps_;
    std::vector<Overlap> overlaps_now_;
    bool statics_moved_ = true;
    // Each fixture of a trigger mover, with a box around it and the fixed colliders that lie in
    // the box and might meet it. While every mover stays inside its box, the overlaps come from
    // these lists alone, without a search of the broad phase.
    std::vector<Watch> watches_;
    std::vector<Neighbour> neighbours_;  // by watch
    // Movers against each other: each moving area with each moving solid of another mover, in
    // the order of the watches (the pairs that their boxes may rule out step by step).
    std::vector<std::pair<size_t, Neighbour>> mover_pairs_;
    bool watches_stale_ = true;
    bool writing_back_ = false;
};

}  // namespace marbelo
