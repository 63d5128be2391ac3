/*
 * Decodes a proof run, checks its hash against the scene text, hands it to the desk and steps the
 * game until the desk reports how the playback ended. The desk must come without an earlier
 * playback, since one it still holds ends the wait before the first frame.
 */
#include "replay/own_level_proof.h"

#include "engine/runtime/game.h"
#include "replay/replay_desk.h"

namespace marbelo {

namespace {

constexpr float frame_seconds = 1.0f / 60.0f;

}  // namespace

std::string play_own_level_proof(Game& game, ReplayDesk& runs, const std::string& scene_text,
                                 const std::string& proof_run, float& seconds,
                                 const std::function<void()>& between_frames) {
    RunReading reading = decode_run(proof_run);
    if (!reading.run) return refusal_reason(reading.refusal, false);
    if (reading.run->level_hash != runs.own_level_hash(scene_text)) return refusal_reason(RunRefusal::LevelChanged, false);
    // Counted before the run is moved away below. It bounds the wait: 600 recorded frames allow at
    // most 602 passes.
    size_t frames = reading.run->frames.size();
    if (!runs.watch_own(std::move(*reading.run), scene_text, "proof")) return "the level did not open";
    // The frame loop's time is the run's own: the desk hands each recorded frame its real time.
    for (size_t i = 0; i < frames + 2 && !runs.last_playback(); ++i) {
        game.frame(frame_seconds);
        if (between_frames) between_frames();
    }
    if (!runs.last_playback()) return "the level did not open";
    const RunResult& got = runs.last_playback()->got;
    if (!runs.last_playback()->finished) return "it does not reach the hole";
    if (got.stars < 3) return "it wins with " + std::to_string(got.stars) + " stars, not every star";
    seconds = got.time;
    return "";
}

}  // namespace marbelo
