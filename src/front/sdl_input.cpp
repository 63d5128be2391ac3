#include "front/sdl_input.h"

#include <cmath>

namespace marbelo {

namespace {

/// The larger of two readings of one axis, as when a keyboard and a stick both drive it.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

Landscape current_landscape() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED)
        return Landscape::LeftSideUp;
    return Landscape::RightSideUp;
}

}  // namespace

SdlInput::SdlInput() { open_accelerometer(); }

void SdlInput::open_accelerometer() {
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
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
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) keys_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.fill(false);  // no key stuck held
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                stick_x_ = stick_y_ = 0;
            }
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

int SdlInput::direction(SDL_Scancode neg_a, SDL_Scancode neg_b, SDL_Scancode pos_a, SDL_Scancode pos_b) const {
    int d = 0;
    if (keys_[pos_a] || keys_[pos_b]) d += 1;
    if (keys_[neg_a] || keys_[neg_b]) d -= 1;
    return d;
}

void SdlInput::sample(InputState& state, float dt, const View& view) {
    horizontal_.update(direction(SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D), dt);
    vertical_.update(direction(SDL_SCANCODE_DOWN, SDL_SCANCODE_S, SDL_SCANCODE_UP, SDL_SCANCODE_W), dt);
    state.horizontal = stronger(horizontal_.value, stick_value(stick_x_));
    state.vertical = stronger(vertical_.value, -stick_value(stick_y_));

    bool handheld = force_handheld || tilt_mouse || accelerometer_;
    state.device = handheld ? DeviceType::Handheld : DeviceType::Desktop;
    if (tilt_mouse && mouse_seen_) {
        Vec2 centre{view.area.x + view.area.w * 0.5f, view.area.y + view.area.h * 0.5f};
        state.acceleration = pointer_tilt({(mouse_.x - centre.x) / (view.area.w * 0.5f),
                                           (centre.y - mouse_.y) / (view.area.h * 0.5f)});
    } else if (accelerometer_) {
        float values[3] = {0.0f, 0.0f, 0.0f};
        if (SDL_SensorGetData(accelerometer_, values, 3) == 0)
            state.acceleration = accelerometer_to_g(values, current_landscape());
    }
}

}  // namespace marbelo
