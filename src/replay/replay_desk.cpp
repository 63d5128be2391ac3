/*
 * Stands between the frame loop and the game's input: before a frame it either records the live
 * input or overwrites it with a recorded frame, and after the frame it notes the outcome or closes
 * the run. A change in the game's count of opened scenes switches the mode: scene_opened releases
 * a waiting playback or starts a new recording. A watched run plays on scratch_, which stays the
 * game's store after the playback ends, until stop_watching or the destructor gives store_ back.
 */
#include "replay/replay_desk.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/counters.h"
#include "core/keys.h"
#include "core/level_state.h"
#include "engine/runtime/game.h"
#include "engine/scene/text_file.h"
#include "engine/runtime/widget_actions.h"
#include "flow/grade.h"
#include "replay/level_hash.h"
#include "replay/object_address.h"

namespace marbelo {

namespace {

constexpr int first_level_index = 3;  // level N is build index N + 2
constexpr int last_level_index = 22;
constexpr size_t longest_run_frames = 60 * 60 * 30;  // half an hour at 60 frames a second
constexpr uintmax_t largest_run_bytes = 16u << 20;  // as much as the game reads of any file

StarTally* tally_of(Game& game) {
    SceneObject* panel = game.find_any("Canvas/Panel_Win_2");
    return panel ? panel->get<StarTally>() : nullptr;
}

Grade* grade_of(Game& game) {
    SceneObject* camera = game.main_camera();
    return camera ? camera->get<Grade>() : nullptr;
}

/// Writes beside the file and renames over it: a crash leaves the old file or the new, never half.
bool write_whole(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    // An error here is not read: without the folder, the write below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file. The flush is checked so that bytes still in the buffer count as a failed
        // write too.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return false;
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

// Stricter than == for zeros, as 0.0 and -0.0 differ here, while a NaN equals one with the same
// bits.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

ReplayDesk::ReplayDesk(Game& game, PreferenceStore& store, ReplayDeskOptions options)
    : game_(game), store_(store), options_(std::move(options)) {
    // The scene already open counts as seen, so recording starts with the next one.
    scene_seen_ = game_.scenes_opened();
    game_.set_frame_watcher(this);
    game_.set_run_desk(this);
}

ReplayDesk::~ReplayDesk() {
    // scratch_ dies with the desk, so the game must be off it by then. The game itself has to
    // outlive the desk.
    if (on_scratch_) game_.use_store(store_);
    game_.set_frame_watcher(nullptr);
    game_.set_run_desk(nullptr);
}

std::filesystem::path ReplayDesk::best_run_file(int level) const {
    return options_.folder / "replays" / (std::to_string(level) + ".run");
}

RunReading ReplayDesk::read_run(const std::filesystem::path& file) const {
    std::error_code ec;
    // Half an hour of the busiest input is a few megabytes: anything far larger is no run of ours.
    if (auto size = std::filesystem::file_size(file, ec); !ec && size > largest_run_bytes)
        return {std::nullopt, RunRefusal::Damaged};
    std::string bytes;
    if (!read_text_file(file, bytes)) return {std::nullopt, RunRefusal::Missing};
    RunReading reading = decode_run(bytes);
    if (!reading.run) return reading;
    const SceneEntry* entry = game_.build_list().at(reading.run->level + 2);
    if (!entry || level_hash(game_.build_list().data_dir, entry->file) != reading.run->level_hash)
        return {std::nullopt, RunRefusal::LevelChanged};
    return reading;
}

std::optional<RunResult> ReplayDesk::best_run(int level) {
    if (options_.folder.empty()) return std::nullopt;
    auto it = best_.find(level);
    if (it == best_.end()) {
        RunReading reading = read_run(best_run_file(level));
        // The file name is no proof of its content: a 5.run that holds a run of level 6 is
        // refused.
        if (reading.run && reading.run->level != level) reading = {std::nullopt, RunRefusal::Foreign};
        // Failures are cached like runs, so a bad file is read and reported once per level. A
        // missing file is not reported here, only when the player asks to watch it.
        it = best_.emplace(level, Cached{std::move(reading.run), reading.refusal}).first;
        if (it->second.refusal != RunRefusal::None && it->second.refusal != RunRefusal::Missing)
            refuse(level, it->second.refusal);
    }
    if (!it->second.run) return std::nullopt;
    return it->second.run->result;
}

void ReplayDesk::refuse(int level, RunRefusal refusal) {
    bool turkish = store_.get_string(keys::language) == "tr";
    std::string line = turkish ? "Bölüm " + std::to_string(level) + " en iyi koşusu oynatılamıyor: "
                               : "The best run of level " + std::to_string(level) + " cannot be played: ";
    line += refusal_reason(refusal, turkish) + ".";
    game_.app().log("replay: " + line);
    if (options_.notice) options_.notice(line);
}

bool ReplayDesk::watch_best_run(int level) {
    if (!best_run(level)) {
        // best_run reported other refusals when it read the file. With no folder it caches
        // nothing, and this lookup makes an entry whose default refusal is Missing, so that case
        // is told as well.
        if (best_[level].refusal == RunRefusal::Missing) refuse(level, RunRefusal::Missing);
        return false;
    }
    watch(*best_[level].run);
    return true;
}

void ReplayDesk::use_scratch_store(const RecordedRun& run) {
    // When one watched run follows another, the game is still on scratch_, so it goes back to
    // store_ before scratch_ is emptied and refilled.
    if (on_scratch_) game_.use_store(store_);
    scratch_.delete_all();
    for (const auto& [key, value] : run.store) {
        if (auto* i = std::get_if<int32_t>(&value)) scratch_.set_int(key, *i);
        if (auto* f = std::get_if<float>(&value)) scratch_.set_float(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) scratch_.set_string(key, *s);
    }
    // The level is built on the store the run was recorded with, and nothing it writes stays.
    game_.use_store(scratch_);
    on_scratch_ = true;
    // Frames may still pass in the old scene before the level opens, and they must not be added to
    // the run that was under way.
    recording_.reset();
}

void ReplayDesk::watch(RecordedRun run) {
    use_scratch_store(run);
    game_.open_scene(run.level + 2);
    playing_ = std::move(run);
    playing_own_ = false;
    // Holds the run back until scene_opened sees its level; until then before_frame feeds none of
    // it to the old scene.
    playback_due_ = true;
    frames_waited_ = 0;
    next_frame_ = next_action_ = 0;
}

uint64_t ReplayDesk::own_level_hash(const std::string& scene_text) const {
    // The label is hashed with the text, so changing it would make every own-level run kept so far
    // fail its check.
    return level_text_hash(game_.build_list().data_dir, "own level", scene_text);
}

bool ReplayDesk::watch_own(RecordedRun run, const std::string& scene_text, const std::string& key) {
    use_scratch_store(run);
    std::vector<std::string> errors;
    // The level opens inside this call, but the desk compares the scene count only at its next
    // before_frame or allows, when playing_ is already set.
    if (!game_.open_own_level(scene_text, key, errors, "own level")) {
        for (auto& e : errors) game_.app().log("replay: " + e);
        stop_watching();
        return false;
    }
    playing_ = std::move(run);
    playing_own_ = true;
    playback_due_ = true;
    frames_waited_ = 0;
    next_frame_ = next_action_ = 0;
    return true;
}

std::optional<Vec2> ReplayDesk::ghost_position() const {
    // The scene count keeps an old ghost from showing in a newly opened scene before sync_scene
    // has run.
    if (ghost_.empty() || playing_ || ghost_scene_ != game_.scenes_opened()) return std::nullopt;
    return ghost_.at(game_.game_time());
}

int ReplayDesk::level_of_scene() {
    int index = game_.build_index();
    // The player's own level plays at level 1's index, but it is not level 1: its runs are not
    // level 1's best run (a kept proof of an own level is the workshop's business).
    if (!game_.own_level().empty()) return 0;
    if (index < first_level_index || index > last_level_index) return 0;
    // Index 3 gives level 1 and index 22 level 20. Both components must be there because the
    // result is read from them.
    return tally_of(game_) && grade_of(game_) ? index - 2 : 0;
}

// --- Frames -----------------------------------------------------------------------------

void ReplayDesk::sync_scene() {
    // Comparing a count instead of the build index makes a restart of the same level a new scene,
    // with a new recording.
    if (game_.scenes_opened() == scene_seen_) return;
    scene_seen_ = game_.scenes_opened();
    scene_opened();
}

void ReplayDesk::scene_opened() {
    recording_.reset();
    recording_own_key_.clear();
    ghost_ = {};
    int level = level_of_scene();
    bool own = !game_.own_level().empty();
    if (playback_due_ && playing_ && (playing_own_ ? own : level == playing_->level)) {
        playback_due_ = false;
        // begin_recording reads these two values at this same point, after the level opened and
        // before its first frame, so playback must restore them here.
        game_.set_random_position(playing_->random);
        game_.set_time_scale(playing_->time_scale);
        return;
    }
    stop_watching();
    if (own) begin_own_recording();
    if (level == 0) return;
    begin_recording(level);
    if (store_.get_int(keys::ghost_hidden) != 1 && best_run(level)) {
        ghost_ = Ghost(*best_[level].run);
        ghost_scene_ = game_.scenes_opened();
    }
}

void ReplayDesk::stop_watching() {
    playing_.reset();
    playback_due_ = false;
    // This also runs when nothing is playing: after a finished playback on_scratch_ is still set,
    // and the next scene brings the player's store back through here.
    if (on_scratch_) game_.use_store(store_);
    on_scratch_ = false;
}

void ReplayDesk::begin_recording(int level) {
    const SceneEntry* entry = game_.build_list().at(level + 2);
    if (!entry) return;
    RecordedRun run;
    run.level = level;
    run.level_hash = level_hash(game_.build_list().data_dir, entry->file);
    run.random = game_.random_position();
    run.time_scale = game_.time_scale();
    if (options_.snapshot) run.store = options_.snapshot();
    recording_ = std::move(run);
    finish_seen_ = false;
}

void ReplayDesk::begin_own_recording() {
    if (!tally_of(game_) || !grade_of(game_)) return;
    RecordedRun run;
    run.level = 1;  // it plays at level 1's index; its fingerprint tells it from level 1
    run.level_hash = own_level_hash(game_.own_level_text());
    run.random = game_.random_position();
    run.time_scale = game_.time_scale();
    if (options_.snapshot) run.store = options_.snapshot();
    recording_ = std::move(run);
    recording_own_key_ = game_.own_level();
    recording_own_text_ = game_.own_level_text();
    finish_seen_ = false;
}

float ReplayDesk::before_frame(float real_dt) {
    sync_scene();
    InputState& input = game_.input_state();
    if (playing_ && !playback_due_) {
        if (next_frame_ >= playing_->frames.size()) return real_dt;
        // Must come before next_frame_ moves on. An action recorded after 12 frames carries frame
        // 12, so it runs just before the frame at index 12, as it did live.
        feed_actions();
        const RunFrame& f = playing_->frames[next_frame_++];
        input.horizontal = f.horizontal;
        input.vertical = f.vertical;
        input.acceleration = f.acceleration;
        input.device = f.device;
        // The recorded time replaces the loop's own, so the game advances as it did in the
        // recording whatever the present frame rate.
        return f.real_dt;
    }
    // A recording that reaches 108000 frames is dropped whole, so a later win in that scene is not
    // kept.
    if (recording_ && recording_->frames.size() < longest_run_frames) {
        RunFrame f;
        f.real_dt = real_dt;
        f.horizontal = input.horizontal;
        f.vertical = input.vertical;
        f.acceleration = input.acceleration;
        f.device = input.device;
        recording_->frames.push_back(f);
    } else {
        recording_.reset();  // longer than any run worth keeping
    }
    return real_dt;
}

void ReplayDesk::feed_actions() {
    // Lets the run's own actions through allows, which turns the player's away during playback.
    performing_ = true;
    while (next_action_ < playing_->actions.size() && playing_->actions[next_action_].frame <= next_frame_) {
        const RunAction& a = playing_->actions[next_action_++];
        SceneObject* target = object_at(game_, a.address);
        // An action whose place is gone is skipped and the playback goes on; end_playback tells
        // whether the outcome still matches.
        if (!target) continue;
        switch (a.kind) {
            case SceneAction::Kind::Press: press(game_, *target); break;
            case SceneAction::Kind::Toggle: set_toggle(game_, *target, a.value != 0); break;
            case SceneAction::Kind::Choose: choose_option(game_, *target, a.value); break;
            case SceneAction::Kind::Tap: game_.tap(*target); break;
        }
    }
    performing_ = false;
}

void ReplayDesk::after_frame() {
    // The level was to open at the start of this frame: a scene file the loader refused leaves
    // the old scene, and the player gets the store back.
    if (playback_due_ && ++frames_waited_ > 1) {
        // The end of the first frame is only counted, as watch may have been called in the middle
        // of it; the second gives up. The level is read before stop_watching clears playing_.
        int level = playing_ ? playing_->level : 0;
        stop_watching();
        game_.app().log("replay: level " + std::to_string(level) + " did not open, the run is not played");
        return;
    }
    if (playing_ && !playback_due_) {
        if (next_frame_ >= playing_->frames.size()) end_playback();
        return;
    }
    // A recording begun by allows in the middle of a frame has no frame to complete yet.
    if (!recording_ || recording_->frames.empty()) return;
    RunFrame& last = recording_->frames.back();
    last.game_time = static_cast<float>(game_.game_time());
    last.ball = ball_now();
    StarTally* tally = tally_of(game_);
    if (!tally || !tally->level_finish_state) return;
    // The rating reads the finish on its next tick: the result stands a frame after it.
    if (!finish_seen_) {
        // If the finish shows at the end of frame 300, the result is read at the end of frame 301.
        // That frame is recorded too, so playback reads its result at the same point.
        finish_seen_ = true;
        return;
    }
    finish_recording();
}

RunResult ReplayDesk::result_now() const {
    RunResult r;
    Game& game = game_;
    if (Grade* grade = grade_of(game)) {
        r.time = grade->level_time;
        r.score = saturated_floor(grade->desired_point);
    }
    if (StarTally* tally = tally_of(game)) r.stars = tally->star_win_state;
    return r;
}

Vec2 ReplayDesk::ball_now() const {
    SceneObject* ball = game_.find_any("ball");
    return ball ? Vec2{ball->position().x, ball->position().y} : Vec2{};
}

void ReplayDesk::finish_recording() {
    RecordedRun run = std::move(*recording_);
    recording_.reset();
    run.result = result_now();
    run.end_ball = ball_now();
    if (!recording_own_key_.empty()) {
        // An own level's run is never a shipped level's best: it is offered as the level's proof.
        uint64_t serial = last_own_ ? last_own_->serial + 1 : 1;
        // The serial rises by one with each own-level win, starting at 1, which tells a new run
        // from the last even when key and text are the same.
        last_own_ = OwnLevelRun{serial, std::move(recording_own_key_), std::move(recording_own_text_), run.result,
                                encode_run(run)};
        recording_own_key_.clear();
        return;
    }
    // Runs of own levels have returned above, so this call gets only runs of the game's levels.
    if (on_won_run) on_won_run(run);
    keep_if_best(run);
}

void ReplayDesk::keep_if_best(const RecordedRun& run) {
    if (options_.folder.empty()) return;
    // With a best of 900 points in 41.5 s, 900 in 41.2 s replaces it, 900 in 41.5 s does not, and
    // 901 does in any time. A refused or missing file gives no best, so the next win overwrites
    // it.
    std::optional<RunResult> best = best_run(run.level);
    bool better = !best || run.result.score > best->score ||
                  (run.result.score == best->score && run.result.time < best->time);
    if (!better) return;
    // The cache changes only after the write succeeds, so a failed write leaves the old best in
    // use.
    if (!write_whole(best_run_file(run.level), encode_run(run))) {
        game_.app().log("replay: could not write " + best_run_file(run.level).string());
        return;
    }
    // Kept without a word: the log of a game that plays as it always did stays as it was.
    best_[run.level] = Cached{run, RunRefusal::None};
}

void ReplayDesk::end_playback() {
    // result_now and ball_now read the scene, not playing_, so moving the run out first does not
    // affect them.
    PlaybackEnd end{std::move(*playing_), result_now(), ball_now(), false};
    StarTally* tally = tally_of(game_);
    end.finished = tally && tally->level_finish_state;
    playing_.reset();  // the player has the controls again; the scratch store stays with the scene
    const RunResult& want = end.recorded.result;
    end.same = want.score == end.got.score && same_bits(want.time, end.got.time) && want.stars == end.got.stars &&
               same_bits(end.recorded.end_ball.x, end.ball.x) && same_bits(end.recorded.end_ball.y, end.ball.y);
    char line[160];
    std::snprintf(line, sizeof line, "replay: the run of level %d played back %s: %d points in %.2f s", end.recorded.level,
                  end.same ? "as recorded" : "differently", end.got.score, static_cast<double>(end.got.time));
    game_.app().log(line);
    last_playback_ = std::move(end);
}

bool ReplayDesk::allows(const SceneAction& action) {
    // An action can arrive after a scene opened but before its first frame; without this it would
    // join the previous scene's recording.
    sync_scene();
    if (playing_) {
        if (performing_) return true;
        // The player's own clicks are turned away; the back key leaves for the level map.
        if (action.kind == SceneAction::Kind::Press && action.object && action.object->button &&
            action.object->button->back) {
            // Ends the watch first, so the level map opens on the player's own store. The press
            // itself is still refused, since the desk opens the map.
            stop_watching();
            game_.open_scene(std::string_view("Level_Scene"));
        }
        return false;
    }
    if (recording_) {
        // The number of frames so far is the index of the next one, the frame feed_actions will
        // run this action before.
        RunAction a{static_cast<uint32_t>(recording_->frames.size()), action.kind,
                    action.object ? address_of(game_, *action.object) : std::vector<uint16_t>{}, action.value};
        // An action without an address could not find its target in playback, so it is left out of
        // the run but still allowed live.
        if (!a.address.empty()) recording_->actions.push_back(std::move(a));
    }
    return true;
}

}  // namespace marbelo
