#pragma once
// The running game as components see it: the scene, time, the store, input, services.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app.h"
#include "core/body.h"
#include "core/game_links.h"
#include "core/input.h"
#include "core/json_value.h"
#include "core/level_shelf.h"
#include "core/run_desk.h"
#include "core/math.h"
#include "core/social_network.h"
#include "core/store.h"
#include "core/video_ads.h"
#include "core/workshop_desk.h"

namespace marbelo {

class SceneObject;

class World {
public:
    explicit World(PreferenceStore& store) : store_(&store) {}
    virtual ~World() = default;

    // Lookups. A path with '/' ("Canvas/Panel_Win_2") also finds inactive objects;
    // a bare name finds active objects only.
    virtual SceneObject* find(std::string_view name_or_path) = 0;
    virtual SceneObject* find_with_tag(std::string_view tag) = 0;
    virtual SceneObject* main_camera() = 0;
    /// Goes up whenever objects join or leave the scene, are shown, hidden or reordered, or
    /// gain components: an answer looked up before holds while it stays the same. A plain read,
    /// not a call through the interface: components ask for it on every tick.
    uint64_t scene_revision() const { return scene_revision_; }

    /// Copies an object with its children and components, placed at a world position,
    /// under `parent` (nullptr: the scene root). The copy starts at the next frame.
    virtual SceneObject* instantiate(SceneObject& original, Vec3 position, SceneObject* parent) = 0;
    /// Removes an object and its children at the end of the frame.
    virtual void destroy(SceneObject& object) = 0;

    // Scenes.
    virtual int build_index() const = 0;
    virtual std::string scene_name() const = 0;
    /// Opens a scene at the end of the frame.
    virtual void open_scene(std::string_view name) = 0;
    virtual void open_scene(int build_index) = 0;
    /// The key of the player's own level that is open (a workshop level), "" for the game's own
    /// levels: an own level's results go under keys of its own, never a shipped level's or "scene".
    virtual std::string own_level() const { return {}; }
    /// Opens the own level that is open again, from its start, at the end of the frame ("retry").
    virtual void open_own_level_again() {}
    /// The key of the own level that was open before this scene ("" when the last scene was not
    /// one): the level map opens on "My levels" when a player comes back from one of theirs.
    virtual std::string left_own_level() const { return {}; }
    /// The player's own levels; nullptr where the game keeps none (tests, checks).
    virtual LevelShelf* level_shelf() { return nullptr; }

    // Time.
    virtual float time_scale() const = 0;
    virtual void set_time_scale(float scale) = 0;
    /// This frame's delta time, already scaled.
    virtual float delta_time() const = 0;
    /// This frame's real time, not scaled: what a countdown on a paused screen counts.
    virtual float real_delta_time() const = 0;
    /// Scaled game time since the scene opened.
    virtual double game_time() const = 0;
    /// A random number in [low, high], both ends included.
    virtual float random_range(float low, float high) = 0;

    // Platform.
    /// The preference store, for the whole life of the world (a plain read, as above).
    PreferenceStore& store() { return *store_; }
    virtual const InputState& input() const = 0;
    virtual AppServices& app() = 0;
    void log(std::string_view line) { app().log(line); }
    virtual VideoAdNetwork& video_ads() = 0;
    virtual SocialNetwork& social() = 0;
    virtual const GameLinks& links() const = 0;
    /// The player's recorded runs; nullptr where the game keeps none (tests, checks).
    virtual RunDesk* run_desk() { return nullptr; }
    /// The level workshop; nullptr where the game has none (tests, checks).
    virtual WorkshopDesk* workshop() { return nullptr; }
    /// Reads JSON text; nullopt when it is not JSON (or nests deeper than any answer the game reads).
    virtual std::optional<JsonValue> read_json(std::string_view text) const = 0;

    // Physics and sound.
    /// Gives an object a body of the given type (or changes the type of the one it has).
    virtual Body& add_body(SceneObject& object, BodyType type) = 0;
    /// The world box around an object's collision shapes (its position when it has none).
    virtual Bounds bounds(const SceneObject& object) = 0;
    /// Plays the sound of an object's audio source.
    virtual void play_sound(SceneObject& source) = 0;

    // Engine hooks that SceneObject calls.
    virtual void on_active_changed(SceneObject& object, bool active) = 0;
    /// An object with a body or children moved, turned or was scaled (a leaf without a body is
    /// not reported: nothing follows it).
    virtual void on_transform_changed(SceneObject& object) = 0;
    virtual void on_component_disabled(class Component& component) = 0;
    /// A component was enabled again (its start step may be due).
    virtual void on_component_enabled(class Component& component) { (void)component; }
    /// Children, sibling order or components of an object changed (scene order may differ).
    virtual void on_hierarchy_changed(SceneObject& object) { (void)object; }
    /// A component started a timed routine (the frame's routine pass has work again).
    virtual void on_routine_started(class Component& component) { (void)component; }

protected:
    /// Components read and write `store` from now on (a watched run writes to a scratch copy).
    void use_store(PreferenceStore& store) { store_ = &store; }
    uint64_t scene_revision_ = 0;  // the running game moves it on

private:
    PreferenceStore* store_;
};

}  // namespace marbelo
