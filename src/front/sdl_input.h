#pragma once
// The player's devices on SDL: keyboard (arrows and WASD), the first gamepad's left stick, the
// accelerometer through SDL's sensor API (not the accelerometer-as-joystick path), and the mouse
// as a stand-in for tilt (--tilt-mouse). Key and stick state come from events, so input pushed
// into SDL's queue takes the same path as a real device.
#include <SDL.h>

#include <array>
#include <map>
#include <string>

#include "core/input.h"
#include "core/key_bindings.h"
#include "front/input_mapping.h"
#include "front/view.h"

namespace marbelo {

/// The game's name of a key ("up", "enter", "shift+tab", "w", "7"); "" for one it has no name for.
std::string key_name(const SDL_Keysym& key);
/// The game's name of a pad button ("a", "start", "up" for the D-pad's up); "" for another.
std::string pad_button_name(int button);
/// The SDL scancode and pad button of a name (SDL_SCANCODE_UNKNOWN / SDL_CONTROLLER_BUTTON_INVALID).
SDL_Scancode scancode_of(const std::string& key);
SDL_GameControllerButton pad_button_of(const std::string& name);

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
    /// Writes this frame's axes, acceleration and device type; `dt` is real time. The keys and
    /// pad buttons bound to the four roll directions drive the axes, with the left stick.
    void sample(InputState& state, float dt, const View& view, const KeyBindings& bindings = {});

    bool has_accelerometer() const { return accelerometer_ != nullptr; }
    bool tilt_mouse = false;       // the mouse tilts the "phone" (a desktop trying the tilt modes)
    bool force_handheld = false;   // --device handheld

private:
    /// -1, 0 or +1: which of the two actions' keys or pad buttons are held.
    int direction(const KeyBindings& bindings, PlayerAction negative, PlayerAction positive) const;
    bool held(const KeyBindings& bindings, PlayerAction action) const;

    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    SmoothedAxis horizontal_;
    SmoothedAxis vertical_;
    int stick_x_ = 0, stick_y_ = 0;  // raw, SDL's y grows downward
    SDL_Sensor* accelerometer_ = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> pad_buttons_{};
    Vec2 mouse_;
    bool mouse_seen_ = false;
};

}  // namespace marbelo
