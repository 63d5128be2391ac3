#pragma once
// The running game: the current scene's objects, the frame loop, time, physics, and the
// platform services behind the World that components see. It is a table of its parts:
//   opening scenes          here (game.cpp, "Scenes"), through the scene loader
//   the scene runtime       here (objects joining, copied, destroyed), its lookups in SceneLookups
//   the frame and its passes FramePasses (start, physics, tick, routine and animation passes)
//   the player's input      WidgetInput (presses, toggles, dropdowns, taps, operations by name)
//   the service connections ServiceConnections, given by whoever runs the game
// The benchmarks reach below it through BenchSeam.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/fields.h"
#include "engine/physics/physics.h"
#include "engine/runtime/audio.h"
#include "engine/runtime/counted_random.h"
#include "engine/runtime/frame_passes.h"
#include "engine/runtime/frame_watcher.h"
#include "engine/runtime/scene_lookups.h"
#include "engine/runtime/widget_input.h"
#include "engine/scene/build_list.h"
#include "engine/services/service_connections.h"

namespace marbelo {

struct LoadedScene;

class Game final : public World {
public:
    static constexpr float max_frame_time = 1.0f / 3.0f;  // a stall never becomes one huge step

    Game(const ComponentRegistry& registry, PreferenceStore& store, AppServices& app, AudioSink& audio,
         BuildList build_list, ServiceConnections services);
    ~Game() override;

    // --- Opening scenes -------------------------------------------------------------------
    /// Builds a scene now (its start steps run at the next frame). False, with the loader's
    /// error lines, when the scene is unknown or its file is refused; the old scene then stays.
    bool open_now(int build_index, std::vector<std::string>& errors);
    bool open_now(const std::string& name, std::vector<std::string>& errors);
    /// Builds the player's own level (a workshop level) from its scene text: it plays as level 1
    /// does, its results stored under `key`'s own keys (World::own_level).
    bool open_own_level(const std::string& json, const std::string& key, std::vector<std::string>& errors,
                        const std::string& name);
    std::string own_level() const override { return own_level_; }
    /// The scene text of the own level that is open ("" for the game's own scenes).
    const std::string& own_level_text() const { return own_level_text_; }
    void open_own_level_again() override;
    /// Builds the player's own level at the end of the frame (a button pressed in a scene cannot
    /// end that scene mid-frame); the loader's lines go to the log when it is refused.
    void open_own_level_later(std::string json, std::string key, std::string name);
    std::string left_own_level() const override { return left_own_level_; }
    LevelShelf* level_shelf() override { return level_shelf_; }
    /// The player's own levels, for the level map's "My levels" (none: the page is empty).
    void set_level_shelf(LevelShelf* shelf) { level_shelf_ = shelf; }
    /// Builds a scene from JSON text, as the tests do; `build_index` is the index it pretends to have.
    bool open_json(const std::string& json, int build_index, std::vector<std::string>& errors,
                   const std::string& name = "Test");
    bool has_pending_scene() const { return pending_scene_ >= 0 || pending_own_.has_value(); }
    const BuildList& build_list() const { return build_list_; }
    const ComponentRegistry& registry() const { return registry_; }

    // --- The frame (its passes: FramePasses) ----------------------------------------------
    /// One frame of `real_dt` seconds of real time, in the order of the game loop.
    void frame(float real_dt) { run_frame(real_dt, true); }
    void seed_random(unsigned seed) { random_.seed(seed); }
    /// Where the random draws stand, and putting them back there (a recorded run replays them).
    RandomPosition random_position() const { return random_.position(); }
    void set_random_position(RandomPosition at) { random_.seek(at); }
    /// Goes up each time a scene is built (the same level opened again counts anew).
    uint64_t scenes_opened() const { return scenes_opened_; }

    // --- Recorded runs ----------------------------------------------------------------------
    /// Recorded runs watch every frame and player action from here (nullptr: nobody watches).
    void set_frame_watcher(FrameWatcher* watcher) { watcher_ = watcher; }
    /// Whether a player action may take effect: every one may unless the watcher turns it away.
    bool allows(const SceneAction& action) { return !watcher_ || watcher_->allows(action); }
    void set_run_desk(RunDesk* desk) { run_desk_ = desk; }
    void set_workshop(WorkshopDesk* desk) { workshop_ = desk; }
    using World::use_store;

    // --- The service connections ----------------------------------------------------------
    /// The ad and social networks the game was given, and another pair in their place.
    void use_services(ServiceConnections services);
    /// The ad network in use, as the front end and the console drive it.
    AdDriver& ad_driver() { return *ads_; }
    void set_links(GameLinks links) { links_ = std::move(links); }

    // --- Widget input: what the front end and the console do for the player (WidgetInput) -
    WidgetInput& widget_input() { return widgets_; }
    InputState& input_state() { return widgets_.state(); }
    bool press(SceneObject& object) { return widgets_.press(object); }
    bool press_back() { return widgets_.press_back(); }
    bool set_toggle(SceneObject& object, bool on) { return widgets_.set_toggle(object, on); }
    bool set_dropdown(SceneObject& object, int index) { return widgets_.set_dropdown(object, index); }
    void tap(SceneObject& object) { widgets_.tap(object); }
    bool call(SceneObject& object, const std::string& component_class, const std::string& operation,
              const FieldValue& argument, std::string& error) {
        return widgets_.call(object, component_class, operation, argument, error);
    }

    // --- The scene runtime and its lookups (engine/runtime/scene_lookups.h) ---------------
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// Any object by path or name, inactive ones included (for the console and tests).
    SceneObject* find_any(std::string_view path_or_name) { return lookups_.find_any(path_or_name); }
    /// The world of the loaded scene: 1, or 2 for the second theme's levels (scene file "theme").
    int theme() const { return theme_; }
    /// Called for every object built into the scene (the front end loads sprites).
    SceneObject& add_root(std::unique_ptr<SceneObject> object);
    /// Runs the created step and builds bodies for a subtree that just joined the scene.
    void join_scene(SceneObject& object);
    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }
    /// How far game time has run into the next physics step, 0..1 (drawing interpolates by it).
    float physics_alpha() const { return passes_.physics_alpha(); }

    // --- World: what components see -------------------------------------------------------
    SceneObject* find(std::string_view name_or_path) override { return lookups_.find(name_or_path); }
    SceneObject* find_with_tag(std::string_view tag) override { return lookups_.find_with_tag(tag); }
    SceneObject* main_camera() override { return lookups_.main_camera(); }
    SceneObject* instantiate(SceneObject& original, Vec3 position, SceneObject* parent) override;
    void destroy(SceneObject& object) override;
    int build_index() const override { return build_index_; }
    std::string scene_name() const override { return scene_name_; }
    void open_scene(std::string_view name) override;
    void open_scene(int build_index) override;
    float time_scale() const override { return time_scale_; }
    void set_time_scale(float scale) override { time_scale_ = scale < 0.0f ? 0.0f : scale; }
    float delta_time() const override { return delta_time_; }
    float real_delta_time() const override { return real_delta_time_; }
    double game_time() const override { return clock_; }
    float random_range(float low, float high) override;
    const InputState& input() const override { return widgets_.state(); }
    AppServices& app() override { return app_; }
    VideoAdNetwork& video_ads() override { return *ads_; }
    SocialNetwork& social() override { return *social_; }
    const GameLinks& links() const override { return links_; }
    RunDesk* run_desk() override { return run_desk_; }
    WorkshopDesk* workshop() override { return workshop_; }
    std::optional<JsonValue> read_json(std::string_view text) const override;
    Body& add_body(SceneObject& object, BodyType type) override;
    Bounds bounds(const SceneObject& object) override { return physics_->bounds(object); }
    void play_sound(SceneObject& source) override;
    // The engine's hooks: a scene object tells the game what changed.
    void on_active_changed(SceneObject& object, bool active) override;
    void on_transform_changed(SceneObject& object) override;
    void on_component_disabled(Component& component) override;
    void on_component_enabled(Component& component) override;
    void on_hierarchy_changed(SceneObject& object) override;
    void on_routine_started(Component& component) override;

private:
    friend struct BenchSeam;  // a frame without the physics step, for the benchmarks only
    /// The frame; without `step_physics` the physics world stands still.
    void run_frame(float real_dt, bool step_physics);
    /// Something was added, removed, shown, hidden or reordered: the passes' live lists and the
    /// remembered lookups are rebuilt when next needed.
    void scene_changed();
    void clear_scene();
    /// The last steps of opening a scene, by either path: the old scene goes, the loaded one comes in.
    void enter(LoadedScene& scene, int index, const std::string& name);
    /// An object shown in the scene: its components not yet awoken wake, and its show sound plays.
    void wake(SceneObject& object);
    /// Labels with their own Turkish and English texts show the stored language's.
    void choose_languages();
    void apply_pending_scene();
    std::vector<Component*> components_in_order(bool active_only) const;
    void remove_destroyed();
    void leave(SceneObject& object);
    std::unique_ptr<SceneObject> copy_of(SceneObject& original);

    const ComponentRegistry& registry_;
    AppServices& app_;
    AudioSink& audio_;
    BuildList build_list_;

    // The scene runtime.
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    SceneLookups lookups_{roots_};
    std::vector<ObjectRef> to_destroy_;
    int build_index_ = -1;
    std::string own_level_;  // "" but while an own level is open
    std::string own_level_text_;  // its scene text, for a retry
    struct PendingOwnLevel {
        std::string text, key, name;
    };
    std::optional<PendingOwnLevel> pending_own_;  // opens at the end of the frame
    std::string left_own_level_;  // the own level open before this scene
    LevelShelf* level_shelf_ = nullptr;
    std::string scene_name_;
    int pending_scene_ = -1;
    int theme_ = 1;

    // The service connections.
    AdDriver* ads_;
    SocialNetwork* social_;
    std::function<void(float)> poll_services_;
    GameLinks links_;

    // The player's input, the frame's passes and its time.
    WidgetInput widgets_{*this};
    FramePasses passes_{roots_};
    float time_scale_ = 1.0f;
    float delta_time_ = 0.0f;
    float real_delta_time_ = 0.0f;
    double clock_ = 0.0;
    CountedRandom random_;
    uint64_t scenes_opened_ = 0;
    FrameWatcher* watcher_ = nullptr;
    RunDesk* run_desk_ = nullptr;
    WorkshopDesk* workshop_ = nullptr;
};

}  // namespace marbelo
