#include "app/commands.h"
#include "app/headless_game.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>

#include "app/file_drop.h"
#include "app/my_level_shelf.h"
#include "app/scripted_player.h"
#include "app/solution.h"
#include "core/fields.h"
#include "engine/console/console.h"
#include "front/media_libraries.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/scene/program_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/game_settings.h"
#include "engine/services/local_ads.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "engine/files/regular_file.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_lock.h"
#include "front/scene_renderer.h"
#include "game/registry.h"
#include "replay/replay_desk.h"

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

/// A script runs against a fresh temporary store unless --store names one to keep. The store's
/// folder is made new and private (mode 0700, a name nobody can guess beforehand): in the
/// shared temporary folder another user could otherwise make it first, with a store of theirs.
struct ScriptStore {
    fs::path path;
    bool temporary = false;
    ~ScriptStore() {
        if (!temporary) return;
        std::error_code ec;
        fs::remove_all(path.parent_path(), ec);
    }

    /// False, with the reason on standard error, when no private folder can be made.
    bool make_temporary() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string folder = (base / "marbelo-script-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            std::cerr << "marbelo: cannot make a folder for the script's store in " << base.string() << ": "
                      << std::strerror(errno) << '\n';
            return false;
        }
        path = fs::path(folder) / "prefs.sqlite";
        temporary = true;
        return true;
    }
};

}  // namespace


static int run_script(const CommandLine& cl, std::istream& in) {
    auto list = load_build_list(cl);
    if (!list) return 2;
    ScriptStore where;
    if (cl.store_path.empty()) {
        if (!where.make_temporary()) return 1;
    } else {
        where.path = real_store_path(cl.store_path);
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
    // The rewarded videos a desktop game plays, so that screenshots show them; the social
    // network is the scripted one (a script reaches no network).
    LocalAdNetwork ads(settings.ads);
    ScriptedServices scripted;
    Game game(registry, *store, app, audio, std::move(*list), scripted.connections(ads));
    game.set_links(settings.links);
    if (cl.device == "handheld") game.input_state().device = DeviceType::Handheld;
    // The player's keys take the game window's path; screenshots are its 1280x720 frame, with
    // the keys' focus ring, from the front end's software renderer.
    ScriptedPlayer player(game);
    auto draw_frame_to_png = [&player](Game& g, const std::string& file, std::string& error) {
        return render_to_png(g, file, ScriptedPlayer::width, ScriptedPlayer::height, error, player.shown(),
                             player.notice());
    };
    ReplayDesk runs(game, *store, {where.path.parent_path(), [&store] { return store->entries(); }, {}});
    // The player's levels beside the store, and a file dropped on the window imported among them.
    MyLevelShelf shelf(game, where.path.parent_path());
    game.set_level_shelf(&shelf);
    FileDrop drops(game, shelf, [&player](const std::string& line) { player.show_notice(line); });
    player.set_drop([&drops](const std::string& file) { return drops.drop_now(file); });
    ConsoleContext context{game, *store, app, audio, scripted.social, draw_frame_to_png};
    context.player = &player;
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

namespace {

/// A picture the game would refuse to open (a named pipe, a file too large) is a mistake of the
/// scene, with the reason the game gives; each file is looked at once. A picture that is not
/// there at all is drawn as a box, as in the game, and is not one.
void check_pictures(const SceneObject& o, const fs::path& data_dir, const std::string& file,
                    std::map<fs::path, std::string>& seen, std::vector<std::string>& errors) {
    if (o.sprite && o.sprite->shape == SpriteShape::Image && !o.sprite->image.empty()) {
        const fs::path path = picture_path(data_dir, o.sprite->image);
        auto [it, fresh] = seen.try_emplace(path);
        std::error_code ec;
        std::string bytes;
        if (fresh && fs::status(path, ec).type() != fs::file_type::not_found) read_picture_file(path, bytes, it->second);
        if (!it->second.empty())
            errors.push_back(file + ": " + o.path() + ": sprite.image: cannot load " + o.sprite->image + ": " + it->second);
    }
    for (const auto& child : o.children()) check_pictures(*child, data_dir, file, seen, errors);
}

}  // namespace

int run_check_command(const CommandLine& cl) {
    auto list = load_build_list(cl);
    if (!list) return 1;
    HeadlessGame headless(*list);
    Game& game = headless.game;
    const ComponentRegistry& registry = headless.registry;
    // One scene file of the player's (a level saved in the workshop) against the game's prefabs,
    // or every scene of the build list.
    std::vector<fs::path> files;
    if (!cl.scene_file.empty()) files.push_back(fs::absolute(cl.scene_file));
    else
        for (const SceneEntry& entry : list->scenes) files.push_back(entry.file);
    int failures = 0;
    std::map<fs::path, std::string> pictures;  // why each picture file cannot be read, "" when it can
    for (const fs::path& file : files) {
        std::vector<std::string> errors;
        LoadedScene scene;
        bool loaded = load_scene_file(game, registry, list->data_dir, file, scene, errors);
        // A level's route must read too, from the file the scene came from (one line, not two,
        // for a file that cannot be read at all).
        if (loaded || regular_file_problem(list->data_dir / file, kMaxDataFileBytes).empty())
            load_solution(list->data_dir, file, errors);
        for (const auto& root : scene.roots) check_pictures(*root, list->data_dir, file.string(), pictures, errors);
        if (!loaded || !errors.empty()) {
            ++failures;
            for (auto& e : errors) std::cerr << e << '\n';
        }
    }
    std::cout << files.size() - static_cast<size_t>(failures) << " of " << files.size() << " scenes are valid\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace marbelo
