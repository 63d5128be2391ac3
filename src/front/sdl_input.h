#pragma once
// The player's devices on SDL: keyboard (arrows and WASD), the first gamepad's left stick, the
// accelerometer through SDL's sensor API (not the accelerometer-as-joystick path), and the mouse
// as a stand-in for tilt (--tilt-mouse). Key and stick state come from events, so input pushed
// into SDL's queue takes the same path as a real device.
#include <SDL.h>

#include <array>
#include <map>

#include "core/input.h"
#include "front/input_mapping.h"
#include "front/view.h"

namespace marbelo {

class SdlInput {
public:
    /// Opens the accelerometer when the sensor subsystem already runs (else open_accelerometer()).
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Opens the first accelerometer there is, once the sensor subsystem is started; gamepads
    /// need no call, they arrive as events once the game controller subsystem runs.
    void open_accelerometer();
    void handle_event(const SDL_Event& event);
    /// Writes this frame's axes, acceleration and device type; `dt` is real time.
    void sample(InputState& state, float dt, const View& view);

    bool has_accelerometer() const { return accelerometer_ != nullptr; }
    bool tilt_mouse = false;       // the mouse tilts the "phone" (a desktop trying the tilt modes)
    bool force_handheld = false;   // --device handheld

private:
    int direction(SDL_Scancode negative_a, SDL_Scancode negative_b, SDL_Scancode positive_a,
                  SDL_Scancode positive_b) const;

    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    SmoothedAxis horizontal_;
    SmoothedAxis vertical_;
    int stick_x_ = 0, stick_y_ = 0;  // raw, SDL's y grows downward
    SDL_Sensor* accelerometer_ = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vec2 mouse_;
    bool mouse_seen_ = false;
};

}  // namespace marbelo
