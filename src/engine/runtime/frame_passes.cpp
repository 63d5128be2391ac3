#include "engine/runtime/frame_passes.h"

#include "core/keys.h"
#include "core/store.h"
#include "core/world.h"
#include "engine/runtime/animation.h"

namespace marbelo {

namespace {

struct LiveLists {
    std::vector<Component*>& components;
    std::vector<FramePasses::Ticking>& ticking;
    std::vector<SceneObject*>& animated;
};

void collect_live(SceneObject& o, LiveLists& out) {
    if (o.destroyed() || !o.active_self()) return;
    for (auto& c : o.components()) {
        out.components.push_back(c.get());
        const ComponentType& type = c->type();
        if (type.ticks) out.ticking.push_back({c.get(), type.ticks_while ? &(c.get()->*type.ticks_while) : nullptr});
    }
    if (o.animator || o.particles) out.animated.push_back(&o);
    for (auto& c : o.children()) collect_live(*c, out);
}

}  // namespace

FramePasses::FramePasses(const Roots& roots) : roots_(roots) {
    // Room for the contacts of a busy step and the components of one object, so the first touch
    // of a level does not grow them in the middle of play.
    events_.reserve(256);
    listeners_.reserve(32);
}

void FramePasses::refresh_live() {
    if (!live_stale_ || walking_live_) return;  // a pass walking the lists keeps them to its end
    live_.clear();
    ticking_.clear();
    animated_.clear();
    LiveLists lists{live_, ticking_, animated_};
    for (auto& r : roots_) collect_live(*r, lists);
    live_stale_ = false;
}

/// A pass walks the live lists themselves, not a copy: a step that changes the scene only marks
/// them stale (they are rebuilt once the pass is over), and what it destroys stays until the
/// end of the frame, so every pointer of the lists holds for the whole pass.
class FramePasses::LiveWalk {
public:
    explicit LiveWalk(FramePasses& passes) : passes_(passes) {
        passes_.refresh_live();
        passes_.walking_live_ = true;
    }
    ~LiveWalk() { passes_.walking_live_ = false; }
    LiveWalk(const LiveWalk&) = delete;
    LiveWalk& operator=(const LiveWalk&) = delete;

private:
    FramePasses& passes_;
};

void FramePasses::run_start_steps() {
    if (!starts_due_) return;
    starts_due_ = false;  // a component shown or enabled during the pass sets it again
    const LiveWalk walk(*this);
    for (Component* c : live_) {
        if (c->started || !c->enabled() || c->object().destroyed() || !c->object().active_in_hierarchy()) continue;
        c->started = true;
        c->start();
    }
}

void FramePasses::run_physics(PhysicsWorld& physics, float delta_time) {
    physics.begin_frame();  // last frame's pushes drive this frame's steps
    if (delta_time == 0.0f) physics.settle_driven_bodies();  // paused: no step will move them
    physics_time_ += delta_time;
    // A hair of tolerance so 1/60 s frames give a step on every 0.02 s of game time.
    while (physics_time_ >= PhysicsWorld::fixed_step - 1e-6f) {
        physics_time_ -= PhysicsWorld::fixed_step;
        events_.clear();
        physics.step(events_);
        for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
    }
}

void FramePasses::deliver(const PhysicsEvent& event) {
    SceneObject* self = event.self.get();
    SceneObject* other = event.other.get();
    if (!self || !other || !self->active_in_hierarchy()) return;
    listeners_.clear();
    for (auto& c : self->components()) listeners_.push_back(c.get());
    for (Component* c : listeners_) {
        if (!event.other.get()) return;
        switch (event.kind) {
            case PhysicsEvent::Kind::Contact: c->on_contact(*other); break;
            case PhysicsEvent::Kind::TriggerEnter: c->on_trigger_enter(*other); break;
            case PhysicsEvent::Kind::TriggerExit: c->on_trigger_exit(*other); break;
        }
    }
}

void FramePasses::run_ticks(float delta_time, const World& world) {
    const LiveWalk walk(*this);
    // Every object of the pass was active and in the scene when it was listed: only after the
    // scene changed (a tick showed, hid or destroyed something) must each be asked again.
    const uint64_t listed = world.scene_revision();
    for (const Ticking& t : ticking_) {
        if (t.runs && !*t.runs) continue;  // its tick would return at once
        Component* c = t.component;
        if (!c->started || !c->enabled()) continue;
        if (world.scene_revision() != listed && (c->object().destroyed() || !c->object().active_in_hierarchy()))
            continue;
        c->tick(delta_time);
    }
}

void FramePasses::run_routines(double clock) {
    if (!routines_may_run_) return;
    routines_may_run_ = false;  // a routine started during the pass, or a scene change, sets it again
    bool any = false;
    const LiveWalk walk(*this);
    for (Component* c : live_) {
        if (c->routine_count() == 0) continue;
        if (c->object().active_in_hierarchy()) c->resume_due_routines(clock);
        any = any || c->routine_count() > 0;
    }
    routines_may_run_ = routines_may_run_ || any;
}

void FramePasses::run_animations(float delta_time, World& world) {
    const LiveWalk walk(*this);
    // The player's reduced motion, read once a frame rather than once an animator.
    const bool hold_loops = !animated_.empty() && world.store().get_int(keys::reduced_motion) == 1;
    for (SceneObject* o : animated_) {
        if (o->particles) {
            o->particles->age += delta_time;
            if (o->particles->age >= o->particles->lifetime) world.destroy(*o);
        }
        // Most animators of a level stand disabled until their moment: no call for them.
        if (o->animator && o->animator->enabled) animate(*o, delta_time, hold_loops);
    }
}

}  // namespace marbelo
