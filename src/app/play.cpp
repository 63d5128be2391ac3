// `marbelo` (or `marbelo play`): the game in a window, from build index 0 of the build list.
#include <SDL.h>

#include <chrono>
#include <iostream>
#include <string_view>

#include "app/commands.h"
#include "app/file_drop.h"
#include "app/my_level_shelf.h"
#include "core/fields.h"
#include "front/frame_pacer.h"
#include "front/front_end.h"
#include "front/media_libraries.h"
#include "front/sdl_app.h"
#include "front/sounds.h"
#include "facebook/facebook_web.h"
#include "engine/runtime/game.h"
#include "engine/services/game_settings.h"
#include "engine/services/local_ads.h"
#include "game/registry.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_opening.h"
#include "engine/store/store_lock.h"
#include "replay/replay_desk.h"
#include "engine/console/game_workshop.h"

namespace marbelo {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kExitSavePatience{5000};  // for a store another program holds

/// The player's own store: in the game's data folder, unless --store names another. The
/// store's folder is the player's folder: the log, the captures and the player's settings.json
/// lie beside the store, so a run on another store never mixes its lines into the usual log.
/// The store is named by its real file's path, so that a second name for it finds the same lock.
fs::path user_store_path(const CommandLine& cl) {
    return real_store_path(cl.store_path.empty() ? game_pref_dir() / "prefs.sqlite" : fs::path(cl.store_path));
}

/// A second start on the same save file says so where the player looks (the terminal, a box on
/// the desktop) and goes; it writes nothing, not even the log the running game is writing.
void tell_already_running() {
    std::cerr << "marbelo: " << kAlreadyRunning << '\n';
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Marbelo", kAlreadyRunning, nullptr) == 0) return;
    // On a desktop the box may fail for want of X's core fonts or of zenity: say why, so the
    // player who looks at the terminal learns what is missing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen")
        std::cerr << "marbelo: no message box on the desktop: " << SDL_GetError() << '\n';
}

bool waits_for_vsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

/// Frames until the player closes the window (or `frames` of them, when not 0): one a refresh
/// of the display, paced by vsync or, where vsync does not wait, by the loop itself. Sound,
/// gamepads and the accelerometer start once the first frame is on screen, and the store's
/// launch backup is taken then (or by an earlier save).
void run_frames(FrontEnd& front, SqliteStore& store, DeviceAudio& audio, FileDrop& drops, int frames) {
    FramePacer pacer(FramePacer::refresh_rate_of(front.window()), waits_for_vsync(front.renderer()));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 1;; ++frame) {
        pacer.frame_started();
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);  // capped by the game
        last = now;
        // What the store has to tell the player (a repaired file, saving held up) shows on screen.
        if (std::string notice = store.take_notice(); !notice.empty()) front.show_notice(notice);
        store.retry_failed_save();
        drops.frame();  // a level file dropped on the window: a slice of its import
        if (!front.step(dt) || frame == frames) break;
        if (frame == 1) {
            store.back_up_launch_state();
            audio.start();
            front.start_devices();
        }
        pacer.frame_done(front.presented());
    }
}

/// SDL's video, started first thing: starting it opens libudev with dlopen, which started later
/// would wait behind the media worker loading the picture and text libraries (one dlopen at a
/// time in a process). The front end starts it again (SDL counts) and says why when it cannot.
class EarlyVideo {
public:
    EarlyVideo() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~EarlyVideo() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);  // nothing once SDL_Quit ran
    }
    EarlyVideo(const EarlyVideo&) = delete;
    EarlyVideo& operator=(const EarlyVideo&) = delete;

private:
    bool started_;
};

/// The pictures that the shown objects of the open scene draw.
void shown_pictures(const SceneObject& o, const fs::path& data_dir, std::vector<fs::path>& out) {
    if (!o.active_self()) return;
    if (o.sprite && o.sprite->enabled && o.sprite->shape == SpriteShape::Image && !o.sprite->image.empty())
        out.push_back(picture_path(data_dir, o.sprite->image));
    for (const auto& child : o.children()) shown_pictures(*child, data_dir, out);
}

}  // namespace

int run_play_command(const CommandLine& cl) {
    // The picture and text libraries load on a worker while the store and the window open. A new
    // thread often waits a millisecond or more for a processor: SDL's video starts meanwhile.
    MediaPreload media;
    EarlyVideo video;
    auto list = load_build_list(cl);
    if (!list) return 2;
    const fs::path store_file = user_store_path(cl);
    StoreLock lock(store_file);
    if (lock.state() == StoreLock::State::taken) {
        tell_already_running();
        return 1;
    }
    SdlApp app(store_file.parent_path());
    if (lock.state() == StoreLock::State::unavailable)
        app.log("store: " + lock.problem() + "; a second game on this save file would not be stopped");
    // The store opens on a worker while the window and the renderer open here.
    StoreOpening opening(store_file);
    FrontOptions options;
    options.tilt_mouse = cl.tilt_mouse;
    options.handheld = cl.device == "handheld";
    Screen screen(options);
    DeviceAudio audio(Log(app, "audio"));
    ComponentRegistry registry;
    register_all_components(registry);
    auto store = opening.take([&](std::string_view line) { app.log(line); });
    // The desktop's own ad and social networks, from the shipped settings and the player's own.
    GameSettings settings = load_game_settings(list->data_dir, app.pref_dir(), true, [&](const std::string& line) { app.log(line); });
    LocalAdNetwork ads(settings.ads);
    FacebookWeb facebook(settings.facebook, app);
    Game game(registry, *store, app, audio, std::move(*list),
              ServiceConnections{ads, facebook, [&facebook](float) { facebook.poll(); }});
    game.set_links(settings.links);
    // Scripts and tests keep the fixed seed; each real game swings its obstacles its own way.
    game.seed_random(static_cast<unsigned>(SDL_GetPerformanceCounter()));
    FrontEnd* shown_on = nullptr;  // refusals of a best run are shown once the window draws
    ReplayDesk runs(game, *store, {store_file.parent_path(), [&store] { return store->entries(); },
                                   [&shown_on](const std::string& line) { if (shown_on) shown_on->show_notice(line); }});
    Workshop workshop = make_game_workshop(game, store_file.parent_path());  // the main menu's Workshop
    game.set_workshop(&workshop);
    MyLevelShelf shelf(game, store_file.parent_path());
    game.set_level_shelf(&shelf);
    std::vector<std::string> errors;
    if (!game.open_now(0, errors)) {
        for (auto& e : errors) app.log(e);
        return 1;
    }
    // The pictures of the first frame are decoded on the media worker while the scene renderer
    // starts, and its lines of text rendered there after them.
    std::vector<fs::path> pictures;
    for (const auto& root : game.roots()) shown_pictures(*root, game.build_list().data_dir, pictures);
    int width = options.width, height = options.height;
    if (screen.ok()) SDL_GetRendererOutputSize(screen.renderer(), &width, &height);
    media.prepare_first_frame(std::move(pictures), MARBELO_FONT_PATH, label_lines(game, make_view(game, width, height)));

    int status = 0;
    {
        FrontEnd front(game, options, std::move(screen), &app);
        shown_on = &front;
        front.on_focus_change([&facebook](bool focused) { facebook.window_focus(focused); });
        FileDrop drops(game, shelf, [&front](const std::string& line) { front.show_notice(line); });
        front.on_file_dropped([&drops](const std::string& path) { drops.dropped(path); });
        if (!front.ok()) {
            app.log("marbelo: " + front.error());
            status = 1;
        } else {
            run_frames(front, *store, audio, drops, cl.frames);
        }
        shown_on = nullptr;
    }
    // A save still failing (another program holding the store) is waited for a few seconds;
    // changes still unsaved then are lost, and the player hears it from the game, not later.
    if (!store->save_before_exit(kExitSavePatience)) {
        const std::string line = "Marbelo: " + store->exit_failure() + ".";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Marbelo", line.c_str(), nullptr);
        status = 1;  // the log line went to standard error and the log already
    }
    SDL_Quit();
    return status;
}

}  // namespace marbelo
