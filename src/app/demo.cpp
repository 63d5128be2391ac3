// `marbelo demo [LEVEL]`: plays the levels with their shipped solutions, as a player would
// (only the keyboard axes, the buttons and taps), in the window when there is a display, and
// prints one row per level: result, stars, time, score and the time against the 3-star limit.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/demo_human.h"
#include "app/demo_pilot.h"
#include "game/fate_watch.h"
#include "core/counters.h"
#include "core/fields.h"
#include "core/level_numbers.h"
#include "engine/runtime/audio.h"
#include "front/front_end.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "game/level_reading.h"
#include "game/registry.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_lock.h"
#include "replay/replay_desk.h"

namespace marbelo {

namespace {

constexpr int32_t last_level = 20;
constexpr float frame_seconds = 1.0f / 60.0f;
constexpr float give_up_seconds = 150.0f;  // of game time: a route that gets nowhere
constexpr float after_finish_seconds = 1.5f;  // the win panel opens a second after the finish

/// Draws the demo in a window when there is a display to draw on.
class DemoScreen {
public:
    DemoScreen(Game& game, bool wanted) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!wanted || ((!display || !*display) && (!wayland || !*wayland))) return;
        FrontOptions options;
        front_ = std::make_unique<FrontEnd>(game, options, nullptr);
        if (!front_->ok() || headless_video()) front_.reset();
    }
    /// Shows the frame; false once the player closed the window.
    bool show() {
        if (!front_) return true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed_ = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) closed_ = true;
        }
        front_->draw();
        SDL_RenderPresent(front_->renderer());
        Uint64 now = SDL_GetTicks64();
        if (now < last_ + 16) SDL_Delay(static_cast<Uint32>(last_ + 16 - now));
        last_ = SDL_GetTicks64();
        return !closed_;
    }
    bool closed() const { return closed_; }

private:
    std::unique_ptr<FrontEnd> front_;
    bool closed_ = false;
    Uint64 last_ = 0;
};

bool finished(Game& game) { return level_finished(game.find_any("Canvas/Panel_Win_2")); }

bool lost(Game& game) {
    SceneObject* over = game.find_any("Canvas/Panel_gameover");
    return (over && over->active_self()) || !game.find("ball");
}

/// Runs frames until the level is won, lost or given up; the pilot steers before each one.
void play_out(Game& game, DemoPilot& pilot, DemoScreen& screen, HumanHand* hand, FateWatch& fate,
              LevelResult& out) {
    float finished_for = -1.0f;
    for (float t = 0.0f; t < give_up_seconds && !screen.closed(); t += frame_seconds) {
        if (hand) hand->observe(game, frame_seconds);
        pilot.steer(game);
        game.frame(frame_seconds);
        fate.after_frame(game);
        if (!screen.show()) break;
        if (finished(game)) {
            finished_for = finished_for < 0.0f ? 0.0f : finished_for + frame_seconds;
            if (finished_for >= after_finish_seconds) {
                out.result = "won";
                return;
            }
        } else if (lost(game)) {
            out.result = "lost";
            return;
        }
    }
    out.result = screen.closed() ? "stopped" : "timeout";
}

/// " with the ball at (x, y)", or nothing without a ball.
std::string ball_at(Game& game) {
    SceneObject* ball = game.find("ball");
    if (!ball) return "";
    char text[64];
    std::snprintf(text, sizeof text, " with the ball at (%.2f, %.2f)", ball->position().x, ball->position().y);
    return text;
}

/// The name players see: the level's name label on its pause panel, else the scene's name.
std::string level_name(Game& game) {
    SceneObject* label = game.find_any("Canvas/Panel_pause/Level_name");
    // The pause panel is hidden until paused, so its name label has not taken its text yet.
    if (std::string en = level_name_text(label); !en.empty()) return en;
    if (label && label->text && !label->text->text.empty()) return label->text->text;
    return game.scene_name();
}

LevelResult play_level(Game& game, PreferenceStore& store, int index, DemoScreen& screen, HumanHand* hand) {
    LevelResult out;
    out.level = level_number(index);
    std::vector<std::string> errors;
    const SceneEntry* entry = game.build_list().at(index);
    auto solution = entry ? load_solution(game.build_list().data_dir, entry->file, errors) : std::nullopt;
    // A run that ended on a panel left time stopped; the level opens the way the game's own
    // buttons open it, with time flowing (pieces read the frame's time at their start).
    game.set_time_scale(1.0f);
    if (!game.open_now(index, errors) || !solution) {
        out.result = solution ? "broken" : "no solution";
        for (auto& e : errors) out.trouble += e + "; ";
        return out;
    }
    out.name = level_name(game);
    DemoPilot pilot(*solution, hand);
    FateWatch fate;
    play_out(game, pilot, screen, hand, fate, out);
    out.trouble = pilot.trouble();
    if (out.result == "timeout" && out.trouble.empty())
        out.trouble = "stuck on solution[" + std::to_string(pilot.step_index()) + "]" + ball_at(game);
    if (out.result == "won" || out.result == "lost") {
        out.unfair = fate.unfair_end(game, out.result == "won");
        out.cause = fate.cause();
    }
    if (std::optional<LevelRating> rating = level_rating(game.main_camera())) {
        out.time = rating->time;
        out.score = out.result == "won" ? saturated_floor(rating->points) : 0;
        out.limit_3 = rating->three_star_limit;
    }
    if (out.result == "won") out.stars = store.get_int(std::to_string(out.level));
    return out;
}

void print_table(const std::vector<LevelResult>& rows) {
    std::printf("%-5s %-22s %-8s %5s %7s %7s %9s %6s\n", "level", "name", "result", "stars", "time", "score",
                "3-star", "share");
    for (const LevelResult& r : rows) {
        float share = r.limit_3 > 0 ? r.time / static_cast<float>(r.limit_3) : 0.0f;
        std::printf("%-5d %-22s %-8s %5d %6.2fs %7d %8ds %5.0f%%\n", r.level, r.name.c_str(), r.result.c_str(), r.stars,
                    r.time, r.score, r.limit_3, share * 100.0f);
        if (!r.trouble.empty()) std::printf("      %s\n", r.trouble.c_str());
        if (!r.unfair.empty()) std::printf("      not the ball's own end: %s\n", r.unfair.c_str());
    }
}

/// Writes a won run for `--record`: to the file itself for one level, else into it as a folder.
void write_demo_run(const std::filesystem::path& record, bool one_level, const RecordedRun& run) {
    std::filesystem::path file = one_level ? record : record / (std::to_string(run.level) + ".run");
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string bytes = encode_run(run);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        std::cerr << "marbelo demo: cannot write " << file.string() << '\n';
}

/// Each level over `runs` seeds from `seed`, each run from a fresh store; prints the table and
/// answers 0 when every level passes at the human pace.
int play_human(Game& game, PreferenceStore& store, int first, int last, unsigned seed, int runs, DemoScreen& screen) {
    std::vector<std::vector<LevelResult>> table;
    int status = 0;
    for (int index = first; index <= last && !screen.closed(); ++index) {
        std::vector<LevelResult> level_runs;
        for (int r = 0; r < runs && !screen.closed(); ++r) {
            unsigned run_seed = seed + static_cast<unsigned>(r);
            store.delete_all();
            game.seed_random(run_seed);
            HumanHand hand(run_seed);
            level_runs.push_back(play_level(game, store, index, screen, &hand));
            level_runs.back().seed = run_seed;
        }
        if (!human_level_passes(level_runs)) status = 1;
        table.push_back(std::move(level_runs));
    }
    print_human_table(table);
    return status;
}

}  // namespace

int run_demo_command(const CommandLine& cl) {
    auto list = load_build_list(cl);
    if (!list) return 2;
    int first = level_build_index(1), last = std::min<int>(level_build_index(last_level), static_cast<int>(list->scenes.size()) - 1);
    if (!cl.level.empty()) {
        char* end = nullptr;
        long n = std::strtol(cl.level.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > level_number(last)) {
            std::cerr << "marbelo demo: no level " << cl.level << " (1 to " << level_number(last) << ")\n";
            return 2;
        }
        first = last = level_build_index(static_cast<int32_t>(n));
    }
    if (!cl.human && cl.runs != 1) {
        std::cerr << "marbelo demo: --runs goes with --human SEED\n";
        return 2;
    }
    if (cl.human && !cl.store_path.empty()) {
        // Each human-paced run starts from a fresh store, which would wipe a kept one.
        std::cerr << "marbelo demo: --human plays from a fresh store each run and takes no --store\n";
        return 2;
    }
    HeadlessApp app;
    MemoryStore memory;
    std::unique_ptr<SqliteStore> kept;
    std::optional<StoreLock> lock;
    if (!cl.store_path.empty()) {
        const std::filesystem::path store_file = real_store_path(cl.store_path);
        lock.emplace(store_file);
        if (lock->state() == StoreLock::State::taken) {
            std::cerr << "marbelo: " << kAlreadyRunning << '\n';
            return 1;
        }
        kept = SqliteStore::open(store_file, [&](std::string_view line) { app.log(line); });
    }
    PreferenceStore& store = kept ? static_cast<PreferenceStore&>(*kept) : memory;
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    ScriptedServices scripted;
    Game game(registry, store, app, audio, std::move(*list), scripted.connections());
    if (cl.seed) game.seed_random(*cl.seed);
    // With --store the best runs are kept beside that store, as the game keeps them; --record
    // writes every won run.
    std::filesystem::path runs_folder = cl.store_path.empty() ? std::filesystem::path() : std::filesystem::path(cl.store_path).parent_path();
    auto snapshot = [&]() -> std::vector<std::pair<std::string, StoreValue>> {
        if (kept) return kept->entries();
        return {memory.values().begin(), memory.values().end()};
    };
    ReplayDesk runs(game, store, {runs_folder, snapshot, {}});
    if (!cl.record.empty()) runs.on_won_run = [&](const RecordedRun& run) { write_demo_run(cl.record, first == last, run); };
    int status = 0;
    std::vector<LevelResult> rows;
    {
        DemoScreen screen(game, !cl.headless);
        if (cl.human) status = play_human(game, store, first, last, *cl.human, cl.runs, screen);
        for (int index = first; !cl.human && index <= last && !screen.closed(); ++index) {
            rows.push_back(play_level(game, store, index, screen, nullptr));
            if (rows.back().result != "won" || rows.back().stars != 3 || !rows.back().unfair.empty()) status = 1;
        }
    }
    if (!cl.headless) SDL_Quit();
    if (!cl.human) print_table(rows);
    return status;
}

}  // namespace marbelo
