#pragma once
// What watches the game's frames from outside the scene: recorded runs. It sees each frame's
// time and input before the scene's steps (and may replace them, to play a run back), each
// player action before it takes effect (and may turn it away), and the scene after the frame.
#include <cstdint>

namespace marbelo {

class SceneObject;

/// One thing the player did to the scene between frames.
struct SceneAction {
    enum class Kind : uint8_t { Press = 1, Toggle = 2, Choose = 3, Tap = 4 };
    Kind kind = Kind::Press;
    SceneObject* object = nullptr;
    int32_t value = 0;  // the toggle's new state (0/1) or the chosen option; 0 otherwise
};

/// Where the game's random draws stand: the seed and how many draws were taken since.
struct RandomPosition {
    uint32_t seed = 0;
    uint64_t draws = 0;
};

class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    /// After a scene change has happened and before anything of the frame runs: returns the
    /// frame's real time (`real_dt` as the loop gave it, already capped), and may set the input.
    virtual float before_frame(float real_dt) = 0;
    /// After the frame's last step.
    virtual void after_frame() = 0;
    /// A player action about to take effect; false turns it away.
    virtual bool allows(const SceneAction& action) = 0;
};

}  // namespace marbelo
