/*
 * Turns SDL events into remembered device state and, once a frame, that state into the axes,
 * acceleration and device type of an InputState. handle_event() only records what is down, where
 * the stick stands and where the mouse is; sample() reads it through the bindings, so a frame's
 * events must be handled before its sample. The free functions translate between SDL's codes and
 * the names that bindings use.
 */
#include "front/sdl_input.h"

#include <array>
#include <cmath>
#include <utility>

namespace marbelo {

namespace {

/// The larger of two readings of one axis, as when a keyboard and a stick both drive it.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Display 0 decides. Any answer other than the flipped landscape, including no running video
// subsystem, counts as RightSideUp.
Landscape current_landscape() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED)
        return Landscape::LeftSideUp;
    return Landscape::RightSideUp;
}

// Searched in both directions, by button and by name, so both columns must stay free of
// duplicates. A button left out has no name and cannot be bound.
constexpr std::array<std::pair<SDL_GameControllerButton, const char*>, 12> pad_names{{
    {SDL_CONTROLLER_BUTTON_A, "a"},
    {SDL_CONTROLLER_BUTTON_B, "b"},
    {SDL_CONTROLLER_BUTTON_X, "x"},
    {SDL_CONTROLLER_BUTTON_Y, "y"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_BACK, "back"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightshoulder"},
}};

}  // namespace

std::string key_name(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return "enter";
        // Shift becomes part of the name for Tab alone; other keys keep their plain name with it
        // held.
        case SDL_SCANCODE_TAB: return (key.mod & KMOD_SHIFT) ? "shift+tab" : "tab";
        default: break;
    }
    std::string name = SDL_GetScancodeName(key.scancode);
    // SDL's names carry capitals ("Left", "W") and the game's do not.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Only a single letter takes the prefix: Ctrl with C gives "ctrl+c", while Ctrl with 7 stays
    // "7".
    if ((key.mod & KMOD_CTRL) && name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') name = "ctrl+" + name;
    return known_key(name) ? name : std::string();
}

std::string pad_button_name(int button) {
    for (auto& [b, name] : pad_names)
        if (b == button) return name;
    return {};
}

SDL_Scancode scancode_of(const std::string& key) {
    // SDL calls this key "Return", so its own lookup would not find "enter". The other names go
    // through as they are, since that lookup ignores case; a combination such as "shift+tab" comes
    // back as SDL_SCANCODE_UNKNOWN.
    if (key == "enter") return SDL_SCANCODE_RETURN;
    return SDL_GetScancodeFromName(key.c_str());
}

SDL_GameControllerButton pad_button_of(const std::string& name) {
    for (auto& [b, n] : pad_names)
        if (name == n) return b;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

SdlInput::SdlInput() { open_accelerometer(); }

void SdlInput::open_accelerometer() {
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
    // The loop ends at the first accelerometer that opens and goes on past one that fails. With
    // one already open it does nothing, so a repeated call leaks no handle.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    // Gamepads present at start arrive as SDL_CONTROLLERDEVICEADDED events.
}

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void SdlInput::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The scancode indexes keys_ directly, hence the range check.
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) keys_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keys_.fill(false);  // no key stuck held
                pad_buttons_.fill(false);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but in the removal event it is an instance
            // id. Keying the map by instance id lets the removal find its pad.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pad pulled out with its stick pushed sends no more motion, so the last reading
                // would go on steering.
                stick_x_ = stick_y_ = 0;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                pad_buttons_[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_x_ = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_y_ = e.caxis.value;
            break;
        case SDL_MOUSEMOTION:
            mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            mouse_seen_ = true;
            break;
        default: break;
    }
}

// One held key or button is enough. Names that SDL does not know resolve to the UNKNOWN or INVALID
// code, and the range checks skip them before they index an array.
bool SdlInput::held(const KeyBindings& bindings, PlayerAction action) const {
    for (const std::string& name : bindings.names(InputDevice::Keyboard, action)) {
        SDL_Scancode code = scancode_of(name);
        if (code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES && keys_[code]) return true;
    }
    for (const std::string& name : bindings.names(InputDevice::Pad, action)) {
        SDL_GameControllerButton b = pad_button_of(name);
        if (b > SDL_CONTROLLER_BUTTON_INVALID && b < SDL_CONTROLLER_BUTTON_MAX && pad_buttons_[b]) return true;
    }
    return false;
}

// Opposite directions held together cancel: +1 and -1 give 0.
int SdlInput::direction(const KeyBindings& bindings, PlayerAction negative, PlayerAction positive) const {
    int d = 0;
    if (held(bindings, positive)) d += 1;
    if (held(bindings, negative)) d -= 1;
    return d;
}

void SdlInput::sample(InputState& state, float dt, const View& view, const KeyBindings& bindings) {
    // The smoothing advances by dt on each call, even while the stick is the stronger, so sample()
    // should run exactly once a frame.
    horizontal_.update(direction(bindings, PlayerAction::Left, PlayerAction::Right), dt);
    vertical_.update(direction(bindings, PlayerAction::Down, PlayerAction::Up), dt);
    // The larger deflection wins rather than the sum: keys at 0.4 and a stick at -0.9 give -0.9.
    state.horizontal = stronger(horizontal_.value, stick_value(stick_x_));
    state.vertical = stronger(vertical_.value, -stick_value(stick_y_));

    bool handheld = force_handheld || tilt_mouse || accelerometer_;
    state.device = handheld ? DeviceType::Handheld : DeviceType::Desktop;
    // Until the mouse has first moved its position is unknown, so a real accelerometer, if there
    // is one, still counts.
    if (tilt_mouse && mouse_seen_) {
        Vec2 centre{view.area.x + view.area.w * 0.5f, view.area.y + view.area.h * 0.5f};
        // Offsets from the centre in half-sizes of the view, y up: in an area 800 wide starting at
        // 0, a pointer at x = 600 gives (600 - 400) / 400 = 0.5.
        state.acceleration = pointer_tilt({(mouse_.x - centre.x) / (view.area.w * 0.5f),
                                           (centre.y - mouse_.y) / (view.area.h * 0.5f)});
    } else if (accelerometer_) {
        float values[3] = {0.0f, 0.0f, 0.0f};
        // A failed read leaves the acceleration as the caller passed it in.
        if (SDL_SensorGetData(accelerometer_, values, 3) == 0)
            state.acceleration = accelerometer_to_g(values, current_landscape());
    }
}

}  // namespace marbelo
