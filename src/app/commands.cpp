#include "app/commands.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "app/solution.h"
#include "core/fields.h"
#include "engine/console/console.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/scene/program_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/game_settings.h"
#include "engine/services/local_ads.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_lock.h"
#include "front/scene_renderer.h"
#include "game/registry.h"

namespace marbelo {

namespace fs = std::filesystem;

fs::path data_dir_of(const CommandLine& cl) {
    if (!cl.data_dir.empty()) return cl.data_dir;
    return game_assets_dir();
}

std::optional<BuildList> load_build_list(const CommandLine& cl) {
    std::string error;
    auto list = BuildList::load(data_dir_of(cl), error);
    if (!list) std::cerr << error << '\n';
    return list;
}

namespace {

/// A script runs against a fresh temporary store unless --store names one to keep.
struct ScriptStore {
    fs::path path;
    bool temporary = false;
    ~ScriptStore() {
        if (!temporary) return;
        std::error_code ec;
        fs::remove_all(path.parent_path(), ec);
    }
};

}  // namespace

/// The console's screenshots: a 1280x720 frame from the front end's software renderer.
static bool draw_frame_to_png(Game& game, const std::string& file, std::string& error) {
    return render_to_png(game, file, 1280, 720, error);
}

static int run_script(const CommandLine& cl, std::istream& in) {
    auto list = load_build_list(cl);
    if (!list) return 2;
    ScriptStore where;
    if (cl.store_path.empty()) {
        where.path = fs::temp_directory_path() / ("marbelo-script-" + std::to_string(getpid())) / "prefs.sqlite";
        where.temporary = true;
    } else {
        where.path = cl.store_path;
    }
    StoreLock lock(where.path);  // a script never writes over a running game's progress
    if (lock.state() == StoreLock::State::taken) {
        std::cerr << "marbelo: " << kAlreadyRunning << '\n';
        return 1;
    }
    HeadlessApp app;
    auto store = SqliteStore::open(where.path, [&](std::string_view line) { app.log(line); });
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    // The game's own settings file only: a script runs the same on every player's machine.
    GameSettings settings = load_game_settings(list->data_dir, {}, false, [](const std::string& line) { std::cerr << line << '\n'; });
    Game game(registry, *store, app, audio, std::move(*list));
    game.set_links(settings.links);
    // The rewarded videos a desktop game plays, so that screenshots show them; the social
    // network stays the scripted one (a script reaches no network).
    LocalAdNetwork ads(settings.ads);
    game.use_services(ads, game.scripted_social());
    if (cl.device == "handheld") game.input_state().device = DeviceType::Handheld;
    ConsoleContext context{game, *store, app, audio, draw_frame_to_png};
    return run_script(in, context, std::cout, std::cerr);
}

int run_script_command(const CommandLine& cl) {
    if (cl.script.empty()) {
        std::cerr << "usage: marbelo script FILE|-\n";
        return 2;
    }
    if (cl.script == "-") return run_script(cl, std::cin);
    std::ifstream in(cl.script);
    if (!in) {
        std::cerr << "marbelo: cannot open " << cl.script << '\n';
        return 2;
    }
    return run_script(cl, in);
}

int run_check_command(const CommandLine& cl) {
    auto list = load_build_list(cl);
    if (!list) return 1;
    HeadlessApp app;
    MemoryStore store;
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    Game game(registry, store, app, audio, *list);
    int failures = 0;
    for (size_t i = 0; i < list->scenes.size(); ++i) {
        std::vector<std::string> errors;
        LoadedScene scene;
        bool loaded = load_scene_file(game, registry, list->data_dir, list->scenes[i].file, scene, errors);
        load_solution(list->data_dir, list->scenes[i].file, errors);  // a level's route must read too
        if (!loaded || !errors.empty()) {
            ++failures;
            for (auto& e : errors) std::cerr << e << '\n';
        }
    }
    std::cout << list->scenes.size() - static_cast<size_t>(failures) << " of " << list->scenes.size()
              << " scenes are valid\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace marbelo
