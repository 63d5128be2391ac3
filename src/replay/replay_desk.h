#pragma once
// The player's recorded runs in a running game. It records every level run, keeps a won run
// that beats the level's best as replays/<level>.run in the player's folder, shows the ghost of
// that best run while the level is played, and plays a best run back in the real level with the
// player's controls off, against a scratch copy of the store it was recorded with, so watching
// changes nothing that is saved. It watches the game's frames from outside the scene.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/run_desk.h"
#include "engine/runtime/frame_watcher.h"
#include "engine/store/memory_store.h"
#include "replay/ghost.h"
#include "replay/run_file.h"

namespace marbelo {

class Game;

struct ReplayDeskOptions {
    std::filesystem::path folder;  // holds replays/; empty: no best run is kept on disk
    /// The store's keys and values as they are now (recorded with each run).
    std::function<std::vector<std::pair<std::string, StoreValue>>()> snapshot;
    /// Shows a line to the player (refusals); the log gets it too.
    std::function<void(const std::string&)> notice;
};

/// How a watched run ended against what it had recorded.
struct PlaybackEnd {
    RecordedRun recorded;
    RunResult got;
    Vec2 ball;
    bool same = false;  // result, time, score and the ball's place bit for bit as recorded
    bool finished = false;  // the ball went into the hole
};

class ReplayDesk final : public RunDesk, public FrameWatcher {
public:
    ReplayDesk(Game& game, PreferenceStore& store, ReplayDeskOptions options);
    ~ReplayDesk() override;
    ReplayDesk(const ReplayDesk&) = delete;
    ReplayDesk& operator=(const ReplayDesk&) = delete;

    // RunDesk.
    std::optional<RunResult> best_run(int level) override;
    bool watch_best_run(int level) override;
    bool watching() const override { return playing_.has_value(); }
    std::optional<Vec2> ghost_position() const override;
    const std::optional<OwnLevelRun>& last_own_level_run() const override { return last_own_; }

    // FrameWatcher.
    float before_frame(float real_dt) override;
    void after_frame() override;
    bool allows(const SceneAction& action) override;

    /// Reads a run file and checks it against the level it names; the refusal when it is no good.
    RunReading read_run(const std::filesystem::path& file) const;
    /// Plays a run that was read and checked (the level opens at the next frame).
    void watch(RecordedRun run);
    /// Plays a run of the player's own level `key` in the level built from `scene_text` (it
    /// opens at once); false when the level does not open. The run is not checked here.
    bool watch_own(RecordedRun run, const std::string& scene_text, const std::string& key);
    /// The fingerprint an own level's runs carry: of its scene text and the prefabs it places.
    uint64_t own_level_hash(const std::string& scene_text) const;
    /// Called with every run that ended on a win, kept as best or not (`marbelo demo --record`).
    std::function<void(const RecordedRun&)> on_won_run;
    const std::optional<PlaybackEnd>& last_playback() const { return last_playback_; }
    std::filesystem::path best_run_file(int level) const;

private:
    void sync_scene();
    void scene_opened();
    int level_of_scene();  // the level number of the loaded scene, 0 when it is no level
    void begin_recording(int level);
    void begin_own_recording();
    /// The store the run was recorded with, as the game's store from now on.
    void use_scratch_store(const RecordedRun& run);
    void finish_recording();
    void keep_if_best(const RecordedRun& run);
    void feed_actions();
    void end_playback();
    void stop_watching();
    void refuse(int level, RunRefusal refusal);
    RunResult result_now() const;
    Vec2 ball_now() const;

    Game& game_;
    PreferenceStore& store_;
    ReplayDeskOptions options_;
    uint64_t scene_seen_ = 0;

    std::optional<RecordedRun> recording_;
    std::string recording_own_key_;   // the own level being recorded, "" for a level of the game
    std::string recording_own_text_;
    std::optional<OwnLevelRun> last_own_;
    bool finish_seen_ = false;

    std::optional<RecordedRun> playing_;
    bool playing_own_ = false;    // the run plays in an own level
    bool playback_due_ = false;   // the watched level opens at the next frame
    int frames_waited_ = 0;       // frames ended since, while it had not opened
    size_t next_frame_ = 0;
    size_t next_action_ = 0;
    bool performing_ = false;     // the playback's own action is under way
    MemoryStore scratch_;
    bool on_scratch_ = false;
    std::optional<PlaybackEnd> last_playback_;

    Ghost ghost_;
    uint64_t ghost_scene_ = 0;  // the scene the ghost was made for
    struct Cached {
        std::optional<RecordedRun> run;
        RunRefusal refusal = RunRefusal::Missing;
    };
    std::map<int, Cached> best_;  // read once per level until a new best is written
};

}  // namespace marbelo
