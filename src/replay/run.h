#pragma once
// A recorded level run: what the game acted on, frame by frame, and what came of it. Played
// again from the same level file, seed and store, the game takes the same steps exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/run_desk.h"
#include "engine/runtime/frame_watcher.h"
#include "engine/store/store_rows.h"

namespace marbelo {

/// The game's version, written into every run (shown when a run is refused).
inline constexpr const char* kGameVersion = "1.0";

/// One frame: the real time the loop gave it and the input it read, then where the ball was
/// and how far game time had run once the frame was over (the ghost follows these).
struct RunFrame {
    float real_dt = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    Vec3 acceleration{0.0f, 0.0f, -1.0f};
    DeviceType device = DeviceType::Desktop;
    float game_time = 0.0f;
    Vec2 ball;
};

/// A player action, done before frame `frame`, on the object at `address` (child indices
/// from the scene's roots down).
struct RunAction {
    uint32_t frame = 0;
    SceneAction::Kind kind = SceneAction::Kind::Press;
    std::vector<uint16_t> address;
    int32_t value = 0;
};

struct RecordedRun {
    int32_t level = 0;          // level number, from 1
    uint64_t level_hash = 0;    // of the level's scene file and the prefabs it places
    RandomPosition random;      // the random draws when the level opened
    float time_scale = 1.0f;    // the time scale it opened with (a pause panel leaves 0)
    std::string game_version = kGameVersion;
    std::vector<std::pair<std::string, StoreValue>> store;  // the preference store when the level opened
    RunResult result;
    Vec2 end_ball;              // where the ball lay when the result was read
    std::vector<RunFrame> frames;
    std::vector<RunAction> actions;
};

}  // namespace marbelo
