#include "engine/runtime/game.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/keys.h"
#include "engine/runtime/animation.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_properties.h"
#include "engine/runtime/screen_widgets.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

namespace {

void preorder(SceneObject& o, bool active_only, std::vector<SceneObject*>& out) {
    if (o.destroyed() || (active_only && !o.active_self())) return;
    out.push_back(&o);
    for (auto& c : o.children()) preorder(*c, active_only, out);
}

struct LiveLists {
    std::vector<Component*>& components;
    std::vector<Game::Ticking>& ticking;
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

Game::Game(const ComponentRegistry& registry, PreferenceStore& store, AppServices& app, AudioSink& audio,
           BuildList build_list, ServiceConnections services)
    : World(store),
      registry_(registry),
      app_(app),
      audio_(audio),
      build_list_(std::move(build_list)),
      physics_(std::make_unique<PhysicsWorld>()),
      ads_(&services.ads),
      social_(&services.social),
      poll_services_(std::move(services.poll)) {
    // Room for the contacts of a busy step and the components of one object, so the first touch
    // of a level does not grow them in the middle of play.
    events_.reserve(256);
    listeners_.reserve(32);
}

Game::~Game() { clear_scene(); }

// --- Scenes ---------------------------------------------------------------------------

bool Game::open_now(int index, std::vector<std::string>& errors) {
    const SceneEntry* entry = build_list_.at(index);
    if (!entry) {
        errors.push_back("no scene at build index " + std::to_string(index));
        return false;
    }
    LoadedScene scene;
    if (!load_scene_file(*this, registry_, build_list_.data_dir, entry->file, scene, errors)) return false;
    enter(scene, index, entry->name);
    return true;
}

bool Game::open_now(const std::string& name, std::vector<std::string>& errors) {
    auto index = build_list_.index_of(name);
    if (!index) {
        errors.push_back("no scene named " + name + " in the build list");
        return false;
    }
    return open_now(*index, errors);
}

bool Game::open_json(const std::string& json, int index, std::vector<std::string>& errors, const std::string& name) {
    LoadedScene scene;
    if (!load_scene_text(*this, registry_, json, name, build_list_.data_dir, scene, errors)) return false;
    enter(scene, index, name);
    return true;
}

void Game::enter(LoadedScene& scene, int index, const std::string& name) {
    clear_scene();
    build_index_ = index;
    own_level_.clear();
    scene_name_ = name;
    theme_ = scene.theme;
    for (auto& r : scene.roots) roots_.push_back(std::move(r));
    choose_languages();
    for (auto& r : roots_) join_scene(*r);
}

bool Game::open_own_level(const std::string& json, const std::string& key, std::vector<std::string>& errors,
                          const std::string& name) {
    constexpr int first_level_index = 3;  // the build list's level 1: the level screens' layout
    // Copies first: a retry passes our own members, which the opening clears.
    std::string text = json, own = key, label = name;
    if (!open_json(text, first_level_index, errors, label)) return false;
    own_level_ = std::move(own);
    own_level_text_ = std::move(text);
    return true;
}

void Game::clear_scene() {
    // The scene is left: what is active stops being active (its disable steps run), then all goes.
    for (Component* c : components_in_order(true)) {
        c->stop_routines();
        if (c->enabled()) c->on_disable();
    }
    for (auto& r : roots_) r->mark_destroyed();
    roots_.clear();
    to_destroy_.clear();
    scene_changed();
    physics_ = std::make_unique<PhysicsWorld>();
    physics_time_ = 0.0f;
    clock_ = 0.0;
    pending_scene_ = -1;
    pending_own_level_again_ = false;
    ++scenes_opened_;
}

void Game::open_scene(std::string_view name) {
    auto index = build_list_.index_of(std::string(name));
    if (!index) {
        app_.log("no scene named " + std::string(name) + " in the build list");
        return;
    }
    pending_scene_ = *index;
}

void Game::open_scene(int index) {
    if (!build_list_.at(index)) {
        app_.log("no scene at build index " + std::to_string(index));
        return;
    }
    pending_scene_ = index;
}

void Game::apply_pending_scene() {
    if (pending_own_level_again_) {
        pending_own_level_again_ = false;
        std::vector<std::string> errors;
        if (!open_own_level(own_level_text_, own_level_, errors, scene_name_))
            for (auto& e : errors) app_.log(e);
        return;
    }
    if (pending_scene_ < 0) return;
    int index = pending_scene_;
    pending_scene_ = -1;
    std::vector<std::string> errors;
    if (!open_now(index, errors))
        for (auto& e : errors) app_.log(e);
}

SceneObject& Game::add_root(std::unique_ptr<SceneObject> object) {
    roots_.push_back(std::move(object));
    scene_changed();
    return *roots_.back();
}

void Game::join_scene(SceneObject& object) {
    scene_changed();
    std::vector<SceneObject*> all;
    preorder(object, false, all);
    for (SceneObject* o : all) physics_->add_object(*o);
    for (SceneObject* o : all)
        if (o->active_in_hierarchy()) wake(*o);
}

void Game::wake(SceneObject& object) {
    for (auto& c : object.components())
        if (!c->awoken) {
            c->awoken = true;
            c->awake();
        }
    if (object.audio && object.audio->play_on_show) play_sound(object);
}

// --- Lookups --------------------------------------------------------------------------

// --- Objects --------------------------------------------------------------------------

std::unique_ptr<SceneObject> Game::copy_of(SceneObject& original) {
    auto copy = std::make_unique<SceneObject>(*this, original.name);
    copy->tag = original.tag;
    copy->set_active(original.active_self());
    copy->set_local_position(original.local_position());
    copy->set_rotation(original.rotation());
    copy->set_local_scale(original.local_scale());
    copy_properties(original, *copy);
    for (auto& c : original.components()) {
        auto fresh = c->type().create();
        fresh->attach(*copy, c->type());
        for (auto& f : c->type().fields)
            if (f.settable) f.set(*fresh, f.get(*c));
        fresh->set_enabled(c->enabled());
        copy->add_component(std::move(fresh));
    }
    for (auto& child : original.children()) {
        if (child->destroyed()) continue;
        copy->add_child(copy_of(*child));
    }
    return copy;
}

SceneObject* Game::instantiate(SceneObject& original, Vec3 position, SceneObject* parent) {
    auto copy = copy_of(original);
    copy->name = original.name + "(Clone)";

    // References inside the copied tree point at the copies, as level designers expect.
    std::vector<SceneObject*> from, to;
    preorder(original, false, from);
    preorder(*copy, false, to);
    std::map<SceneObject*, SceneObject*> mapping;
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) mapping[from[i]] = to[i];
    auto remap = [&](ObjectRef& ref) {
        auto it = mapping.find(ref.get());
        if (it != mapping.end()) ref = it->second;
    };
    for (SceneObject* o : to)
        for (auto& c : o->components())
            for (auto& f : c->type().fields) {
                if (!f.settable) continue;
                FieldValue v = f.get(*c);
                if (auto* ref = std::get_if<ObjectRef>(&v)) remap(*ref);
                else if (auto* list = std::get_if<ObjectList>(&v)) for (auto& r : *list) remap(r);
                else continue;
                f.set(*c, v);
            }

    SceneObject& placed = parent ? parent->add_child(std::move(copy)) : add_root(std::move(copy));
    placed.set_position(position);
    join_scene(placed);
    return &placed;
}

void Game::destroy(SceneObject& object) {
    if (object.destroyed()) return;
    to_destroy_.push_back(&object);
}

void Game::leave(SceneObject& object) {
    std::vector<SceneObject*> all;
    preorder(object, false, all);
    bool was_active = object.active_in_hierarchy();
    for (SceneObject* o : all) {
        for (auto& c : o->components()) {
            c->stop_routines();
            if (was_active && o->active_in_hierarchy() && c->enabled()) c->on_disable();
        }
    }
    for (SceneObject* o : all) physics_->remove_object(*o);
}

void Game::remove_destroyed() {
    if (to_destroy_.empty()) return;
    scene_changed();
    auto queue = std::move(to_destroy_);
    to_destroy_.clear();
    for (auto& ref : queue) {
        SceneObject* o = ref.get();
        if (!o) continue;
        leave(*o);
        o->mark_destroyed();
        if (SceneObject* p = o->parent()) {
            p->release_child(*o);
        } else {
            auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == o; });
            if (it != roots_.end()) roots_.erase(it);
        }
    }
}

Body& Game::add_body(SceneObject& object, BodyType type) { return physics_->add_body(object, type); }

void Game::play_sound(SceneObject& source) {
    if (source.audio && !source.audio->sound.empty()) audio_.play(source.audio->sound);
}

float Game::random_range(float low, float high) {
    std::uniform_real_distribution<float> d(low, std::nextafter(high, high + 1.0f));
    return std::clamp(d(random_), low, high);
}

// --- Engine hooks ---------------------------------------------------------------------

void Game::on_active_changed(SceneObject& object, bool active) {
    const SceneObject* top = &object;
    while (top->parent()) top = top->parent();
    if (std::none_of(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == top; }))
        return;  // still being built or copied: it joins the scene later
    scene_changed();
    physics_->set_enabled(object, active);
    if (active) {
        wake(object);
        if (object.particles) object.particles->age = 0.0f;
        return;
    }
    for (auto& c : object.components()) {
        c->stop_routines();
        if (c->enabled()) c->on_disable();
    }
}

namespace {

void sync_subtree(PhysicsWorld& physics, SceneObject& o) {
    if (o.destroyed()) return;
    physics.sync_from_object(o);
    for (auto& c : o.children()) sync_subtree(physics, *c);
}

}  // namespace

void Game::on_transform_changed(SceneObject& object) {
    // Physics writing a body's pose back moves nothing else: nothing to follow then.
    if (physics_->writing_back()) return;
    sync_subtree(*physics_, object);
}

void Game::on_component_disabled(Component& component) { component.on_disable(); }

void Game::on_component_enabled(Component&) { starts_due_ = true; }

void Game::on_hierarchy_changed(SceneObject&) { scene_changed(); }

void Game::on_routine_started(Component&) { routines_may_run_ = true; }

void Game::scene_changed() {
    live_stale_ = true;
    ++scene_revision_;
    starts_due_ = true;
    routines_may_run_ = true;  // an object shown again may bring routines back into the pass
    lookups_.forget();
}

void Game::refresh_live() {
    if (!live_stale_ || walking_live_) return;  // a pass walking the lists keeps them to its end
    live_.clear();
    ticking_.clear();
    animated_.clear();
    LiveLists lists{live_, ticking_, animated_};
    for (auto& r : roots_) collect_live(*r, lists);
    live_stale_ = false;
}

// --- The frame ------------------------------------------------------------------------

std::vector<Component*> Game::components_in_order(bool active_only) const {
    std::vector<SceneObject*> all;
    for (auto& r : roots_) preorder(*r, active_only, all);
    std::vector<Component*> out;
    for (SceneObject* o : all)
        for (auto& c : o->components()) out.push_back(c.get());
    return out;
}

std::optional<JsonValue> Game::read_json(std::string_view text) const { return read_json_text(text); }

void Game::use_services(ServiceConnections services) {
    ads_ = &services.ads;
    social_ = &services.social;
    poll_services_ = std::move(services.poll);
}

void Game::run_frame(float real_dt, bool step_physics) {
    apply_pending_scene();
    real_dt = std::clamp(real_dt, 0.0f, max_frame_time);
    if (watcher_) real_dt = std::clamp(watcher_->before_frame(real_dt), 0.0f, max_frame_time);
    real_delta_time_ = real_dt;
    // Answers of the networks arrive between frames, on this thread, before time is scaled.
    ads_->advance(real_dt);
    if (poll_services_) poll_services_(real_dt);
    delta_time_ = real_dt * time_scale_;
    clock_ += static_cast<double>(delta_time_);
    run_start_steps();
    if (step_physics) run_physics();
    run_ticks();
    run_routines();
    run_animations();
    remove_destroyed();
    if (watcher_) watcher_->after_frame();
}

/// A pass walks the live lists themselves, not a copy: a step that changes the scene only marks
/// them stale (they are rebuilt once the pass is over), and what it destroys stays until the
/// end of the frame, so every pointer of the lists holds for the whole pass.
class Game::LiveWalk {
public:
    explicit LiveWalk(Game& game) : game_(game) {
        game_.refresh_live();
        game_.walking_live_ = true;
    }
    ~LiveWalk() { game_.walking_live_ = false; }
    LiveWalk(const LiveWalk&) = delete;
    LiveWalk& operator=(const LiveWalk&) = delete;

private:
    Game& game_;
};

void Game::run_start_steps() {
    if (!starts_due_) return;
    starts_due_ = false;  // a component shown or enabled during the pass sets it again
    const LiveWalk walk(*this);
    for (Component* c : live_) {
        if (c->started || !c->enabled() || c->object().destroyed() || !c->object().active_in_hierarchy()) continue;
        c->started = true;
        c->start();
    }
}

void Game::run_physics() {
    physics_->begin_frame();  // last frame's pushes drive this frame's steps
    if (delta_time_ == 0.0f) physics_->settle_driven_bodies();  // paused: no step will move them
    physics_time_ += delta_time_;
    // A hair of tolerance so 1/60 s frames give a step on every 0.02 s of game time.
    while (physics_time_ >= PhysicsWorld::fixed_step - 1e-6f) {
        physics_time_ -= PhysicsWorld::fixed_step;
        events_.clear();
        physics_->step(events_);
        for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
    }
}

void Game::deliver(const PhysicsEvent& event) {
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

void Game::run_ticks() {
    const LiveWalk walk(*this);
    // Every object of the pass was active and in the scene when it was listed: only after the
    // scene changed (a tick showed, hid or destroyed something) must each be asked again.
    const uint64_t listed = scene_revision_;
    for (const Ticking& t : ticking_) {
        if (t.runs && !*t.runs) continue;  // its tick would return at once
        Component* c = t.component;
        if (!c->started || !c->enabled()) continue;
        if (scene_revision_ != listed && (c->object().destroyed() || !c->object().active_in_hierarchy())) continue;
        c->tick(delta_time_);
    }
}

void Game::run_routines() {
    if (!routines_may_run_) return;
    routines_may_run_ = false;  // a routine started during the pass, or a scene change, sets it again
    bool any = false;
    const LiveWalk walk(*this);
    for (Component* c : live_) {
        if (c->routine_count() == 0) continue;
        if (c->object().active_in_hierarchy()) c->resume_due_routines(clock_);
        any = any || c->routine_count() > 0;
    }
    routines_may_run_ = routines_may_run_ || any;
}

void Game::run_animations() {
    const LiveWalk walk(*this);
    for (SceneObject* o : animated_) {
        if (o->particles) {
            o->particles->age += delta_time_;
            if (o->particles->age >= o->particles->lifetime) destroy(*o);
        }
        // Most animators of a level stand disabled until their moment: no call for them.
        if (o->animator && o->animator->enabled) animate(*o, delta_time_);
    }
}

// --- Player actions -------------------------------------------------------------------

void Game::choose_languages() {
    std::string language = store().get_string(keys::language);
    for (auto& r : roots_) choose_label_texts(*r, language);
}

bool Game::press_back() {
    SceneObject* back = shown_back_button(roots_);
    return back && press(*back);
}

bool Game::press(SceneObject& object) { return marbelo::press(*this, object); }
bool Game::set_toggle(SceneObject& object, bool on) { return marbelo::set_toggle(*this, object, on); }
bool Game::set_dropdown(SceneObject& object, int index) { return choose_option(*this, object, index); }

void Game::tap(SceneObject& object) {
    if (!object.active_in_hierarchy() || object.destroyed()) return;
    if (!allows({SceneAction::Kind::Tap, &object, 0})) return;
    std::vector<Component*> listeners;
    for (auto& c : object.components()) listeners.push_back(c.get());
    for (Component* c : listeners) c->on_tap();
}

bool Game::call(SceneObject& object, const std::string& component_class, const std::string& operation,
                const FieldValue& argument, std::string& error) {
    if (component_class == builtin_object_class) {
        const bool* active = std::get_if<bool>(&argument);
        if (operation != "SetActive" || !active) {
            error = object.path() + ": GameObject.SetActive takes true or false";
            return false;
        }
        object.set_active(*active);
        return true;
    }
    Component* c = object.component(component_class);
    if (!c) {
        error = object.path() + ": no component " + component_class;
        return false;
    }
    const OperationInfo* op = c->type().operation(operation);
    if (!op) {
        error = object.path() + ": " + component_class + " has no operation " + operation;
        return false;
    }
    if (kind_of(argument) != op->argument) {
        error = object.path() + ": " + component_class + "." + operation + " takes " + kind_name(op->argument) +
                ", not " + kind_name(kind_of(argument));
        return false;
    }
    op->call(*c, argument);
    return true;
}

}  // namespace marbelo
