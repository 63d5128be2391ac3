/*
 * Holds the running scene as a list of root objects and drives it frame by frame. A requested
 * scene change is only noted and is applied at the start of the next frame, while destroyed
 * objects wait in a queue until the passes of the current frame are over. New object trees are
 * attached first and then go through join_scene(), which gives them physics and wakes them.
 * Structural changes end in scene_changed(), which makes the frame passes rebuild their lists and
 * drops remembered lookups.
 */
#include "engine/runtime/game.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/keys.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_properties.h"
#include "engine/runtime/screen_widgets.h"

namespace marbelo {

namespace {

// Lists a parent before its children. A destroyed object cuts off its whole subtree, and so does
// an inactive one when active_only is set. instantiate() relies on this fixed order to pair
// originals with copies.
void preorder(SceneObject& o, bool active_only, std::vector<SceneObject*>& out) {
    if (o.destroyed() || (active_only && !o.active_self())) return;
    out.push_back(&o);
    for (auto& c : o.children()) preorder(*c, active_only, out);
}

}  // namespace

// Only the addresses of the ad and social services are kept, so both must outlive the game or be
// replaced through use_services().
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
      poll_services_(std::move(services.poll)) {}

// Clearing here, before the members go, lets the disable steps still reach physics, the passes and
// the services.
Game::~Game() { clear_scene(); }

// --- Scenes ---------------------------------------------------------------------------

bool Game::open_now(int index, std::vector<std::string>& errors) {
    const SceneEntry* entry = build_list_.at(index);
    if (!entry) {
        errors.push_back("no scene at build index " + std::to_string(index));
        return false;
    }
    // The file is read into a separate LoadedScene and entered only on success, so a failed load
    // leaves the current roots in place.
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

// The order matters: the old scene is cleared, all new roots are attached, labels get their texts,
// and only then do the roots join one by one. An awake step can therefore already find roots that
// come after its own, though their physics is added only when their turn comes.
void Game::enter(LoadedScene& scene, int index, const std::string& name) {
    clear_scene();
    build_index_ = index;
    // Keeps the key of the own level being left, empty if the scene was not one. open_own_level()
    // sets own_level_ again only after this method returns, so awake steps of the new scene see it
    // empty.
    left_own_level_ = std::move(own_level_);
    own_level_.clear();
    scene_name_ = name;
    theme_ = scene.theme;
    for (auto& r : scene.roots) roots_.push_back(std::move(r));
    choose_languages();
    for (auto& r : roots_) join_scene(*r);
}

void Game::choose_languages() {
    std::string language = store().get_string(keys::language);
    for (auto& r : roots_) choose_label_texts(*r, language);
}

void Game::open_own_level_again() {
    if (!own_level_.empty()) open_own_level_later(own_level_text_, own_level_, scene_name_);
}

// A later request replaces an earlier one. The level opens at the start of the next frame, ahead
// of a waiting build index.
void Game::open_own_level_later(std::string json, std::string key, std::string name) {
    pending_own_ = PendingOwnLevel{std::move(json), std::move(key), std::move(name)};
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

// The component list is gathered before the first disable step runs, so a step that changes the
// hierarchy does not disturb the walk.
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
    passes_.reset_physics_time();
    clock_ = 0.0;
    // Reset after the disable steps, so a scene one of them asked for is dropped too.
    pending_scene_ = -1;
    pending_own_.reset();
    ++scenes_opened_;
}

// An unknown name is logged and leaves an earlier request standing; a known one replaces it.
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

// A waiting own level wins over a build index, and the index is dropped even if that level then
// fails to open.
void Game::apply_pending_scene() {
    if (pending_own_) {
        // Taken out before opening, because clear_scene() resets pending_own_. A scene requested
        // by an awake step during the opening comes after that reset and waits for the next frame.
        PendingOwnLevel own = std::move(*pending_own_);
        pending_own_.reset();
        pending_scene_ = -1;
        std::vector<std::string> errors;
        if (!open_own_level(own.text, own.key, errors, own.name))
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

// Attaches the object without waking it or giving it physics; the caller must follow with
// join_scene().
SceneObject& Game::add_root(std::unique_ptr<SceneObject> object) {
    roots_.push_back(std::move(object));
    scene_changed();
    return *roots_.back();
}

// Physics is added for the whole tree, inactive objects included, before the first awake step, so
// a step can count on the other objects of its tree being registered. Inactive objects are woken
// later, when they are shown.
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
            // Set before the call, so an awake step that hides and shows its own object does not
            // run a second time. Disabled components are woken as well, but the sound below plays
            // at each showing, not just the first.
            c->awoken = true;
            c->awake();
        }
    if (object.audio && object.audio->play_on_show) play_sound(object);
}

// --- Objects --------------------------------------------------------------------------

std::unique_ptr<SceneObject> Game::copy_of(SceneObject& original) {
    // The copy belongs to no scene yet, so on_active_changed() ignores its activity changes. Its
    // object references still point at the originals until instantiate() remaps them.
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
        // preorder() skips destroyed children too, which keeps the two trees in step for the
        // pairing in instantiate().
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
    // Pairs by position: an original listed as root, A, B and a copy listed the same way give root
    // to root, A to A and B to B.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) mapping[from[i]] = to[i];
    auto remap = [&](ObjectRef& ref) {
        // A reference to something outside the copied tree has no entry here and keeps its target.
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
    // Placed before join_scene(), so physics registration and awake steps start from the final
    // position.
    placed.set_position(position);
    join_scene(placed);
    return &placed;
}

// Only queues the object. It stays whole until remove_destroyed(), so the raw pointers held by the
// running passes remain valid.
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
    // Physics goes after all the disable steps, which may still need the bodies.
    for (SceneObject* o : all) physics_->remove_object(*o);
}

void Game::remove_destroyed() {
    if (to_destroy_.empty()) return;
    scene_changed();
    // The queue is moved out first, so objects destroyed by a disable step land in a fresh queue
    // and go at the end of the next frame.
    auto queue = std::move(to_destroy_);
    to_destroy_.clear();
    for (auto& ref : queue) {
        SceneObject* o = ref.get();
        // Passes over an entry whose object is already gone, for example with a parent queued
        // before it.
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
    // The distribution leaves out its upper bound, so the bound is moved one float up to make high
    // itself reachable. For 0 to 1 it becomes about 1.0000001, and the clamp brings a draw above 1
    // back to 1. low must not exceed high.
    std::uniform_real_distribution<float> d(low, std::nextafter(high, high + 1.0f));
    return std::clamp(d(random_), low, high);
}

// --- Services ------------------------------------------------------------------------

std::optional<JsonValue> Game::read_json(std::string_view text) const { return read_json_text(text); }

void Game::use_services(ServiceConnections services) {
    ads_ = &services.ads;
    social_ = &services.social;
    poll_services_ = std::move(services.poll);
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
        // run_animations() destroys particles that reach their lifetime, so an effect shown again
        // starts from age zero and runs its full length.
        if (object.particles) object.particles->age = 0.0f;
        return;
    }
    for (auto& c : object.components()) {
        c->stop_routines();
        if (c->enabled()) c->on_disable();
    }
}

namespace {

// A child's place in the world follows its parents, so moving one object means updating the bodies
// of everything below it.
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

// The live lists hold disabled components too, so enabling one needs no rebuild, only another look
// by the start pass.
void Game::on_component_enabled(Component&) { passes_.component_enabled(); }

void Game::on_hierarchy_changed(SceneObject&) { scene_changed(); }

void Game::on_routine_started(Component&) { passes_.routine_started(); }

void Game::scene_changed() {
    passes_.scene_changed();
    // run_ticks() compares this number with the one it began with, to know whether listed objects
    // must be checked again.
    ++scene_revision_;
    lookups_.forget();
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

void Game::run_frame(float real_dt, bool step_physics) {
    apply_pending_scene();
    real_dt = std::clamp(real_dt, 0.0f, max_frame_time);
    // The watcher may return a time of its own, so its answer is held to the same limits.
    if (watcher_) real_dt = std::clamp(watcher_->before_frame(real_dt), 0.0f, max_frame_time);
    real_delta_time_ = real_dt;
    // Answers of the networks arrive between frames, on this thread, before time is scaled.
    ads_->advance(real_dt);
    if (poll_services_) poll_services_(real_dt);
    // With 0.02 s of real time and a scale of 0.5 the scene advances 0.01 s. At scale 0 the passes
    // still run, with a step of zero, while the services above keep moving on real time.
    delta_time_ = real_dt * time_scale_;
    clock_ += static_cast<double>(delta_time_);
    // Start steps come first because run_ticks() skips components that have not started. One that
    // appears during the ticks gets its start step next frame.
    passes_.run_start_steps();
    if (step_physics) passes_.run_physics(*physics_, delta_time_);
    passes_.run_ticks(delta_time_, *this);
    passes_.run_routines(clock_);
    passes_.run_animations(delta_time_, *this);
    // Must follow the last pass, since the passes walk raw pointers to these objects.
    remove_destroyed();
    widgets_.state().typed.clear();  // typed text is for the frame it came in
    if (watcher_) watcher_->after_frame();
}

}  // namespace marbelo
