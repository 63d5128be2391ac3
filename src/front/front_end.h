#pragma once
// The game on screen: an SDL window and renderer around a Game. Each frame handles the
// window's events (keys, pad, pointer: clicks and finger taps on the canvas and on collision shapes),
// samples the input, runs the game's frame, draws it, saves asked-for captures and presents.
// It adds no behaviour of the game: it only feeds Game::input_state(), press(), tap(), frame().
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "front/notice_banner.h"
#include "front/player_controls.h"
#include "front/scene_renderer.h"
#include "front/sdl_input.h"

namespace marbelo {

class Game;
class SdlApp;

struct FrontOptions {
    int width = 1280;
    int height = 720;
    /// SDL's software renderer without vsync (headless runs; the dummy video driver implies it).
    bool software = false;
    bool hidden = false;
    bool tilt_mouse = false;
    bool handheld = false;
};

/// The window and its renderer, which need nothing of the game: the game's start opens them
/// while its store opens on a worker, and hands them to its FrontEnd.
class Screen {
public:
    /// Starts SDL's video and opens both; check ok().
    explicit Screen(const FrontOptions& options);
    ~Screen() { close(); }
    Screen(Screen&& other) noexcept;
    Screen& operator=(Screen&&) = delete;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// Destroys the renderer and the window and stops the video this started.
    void close();

private:
    std::string error_;
    bool started_video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class FrontEnd {
public:
    /// Opens the window; check ok(). `app`, when given, gets its captures saved and its quit obeyed.
    FrontEnd(Game& game, const FrontOptions& options, SdlApp* app = nullptr);
    /// The same around a window and renderer opened before the game.
    FrontEnd(Game& game, const FrontOptions& options, Screen screen, SdlApp* app = nullptr);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    /// One frame of `real_dt` seconds; false once the window was closed or the game quit, and then
    /// the store is saved.
    /// A frame whose picture is the one on screen already (a menu at rest) is neither drawn nor
    /// presented, but for one every half second.
    bool step(float real_dt);
    /// Whether the last step presented a frame (a loop that waits for vsync waits only then).
    bool presented() const { return presented_; }
    /// Starts the gamepads and the accelerometer. Called once the first frame is shown: SDL scans
    /// the system's input devices for them, which would hold the first frame up.
    void start_devices();
    /// Handles one event as if it came from the window (steps also drain SDL's queue).
    void handle_event(const SDL_Event& event);
    /// Draws the current state of the game (no present).
    void draw();
    /// Called with true when the window gets the keyboard focus, false when it loses it.
    void on_focus_change(std::function<void(bool focused)> listener) { focus_listener_ = std::move(listener); }
    /// A file (or a folder) dropped on the window: its path, as the desktop gave it.
    void on_file_dropped(std::function<void(const std::string& path)> listener) { drop_listener_ = std::move(listener); }
    /// Shows one line for the player across the top of the screen for a few seconds.
    void show_notice(std::string line) { notice_.show(std::move(line)); }
    const NoticeBanner& notice() const { return notice_; }
    /// How many items (world and canvas) the last frame copied from the still layer instead of
    /// drawing them, and whether an object's drawing was one of them.
    size_t still_items() const { return scene_->still_items(); }
    bool in_still_layer(const SceneObject& o) const { return scene_->in_still_layer(&o); }
    /// Draws the current frame and saves it as a PNG; false with a reason.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    /// The view of the renderer's current size (play area, camera, canvas scale).
    View current_view();
    const PointerState& pointer() const { return pointer_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SdlInput& input() { return *input_; }
    PlayerControls& controls() { return *controls_; }

private:
    /// While a rewarded video plays, its close button and the back key take every event.
    bool handle_ad_event(const SDL_Event& e);
    void pointer_down(Vec2 p);
    void pointer_up(Vec2 p);
    void pointer_moved(Vec2 p);
    /// A finger on a touch screen works the pointer as the left mouse button does.
    void handle_finger(const SDL_TouchFingerEvent& finger);
    Vec2 finger_pixels(const SDL_TouchFingerEvent& finger) const;
    void activate(SceneObject& widget);
    void go_back();
    /// The keys' and pad's events for the menus, pause and the window's changes.
    void controls_event(const SDL_Event& e);
    /// The stick crossing half its travel is one press of the D-pad that way, for the menus.
    void stick_step(const SDL_ControllerAxisEvent& axis);
    Vec2 to_pixels(int x, int y) const;
    void save_captures();
    /// Whether this frame has to be drawn and presented: something on screen changed, or the
    /// window asked for it, or the picture at rest has stood a while.
    bool must_present(float real_dt);
    PointerState shown_pointer() const;

    Game& game_;
    SdlApp* app_;
    FrontOptions options_;
    Screen screen_;
    std::string error_;
    bool started_devices_ = false;  // gamepads and sensors, after the first frame
    bool closed_ = false;
    bool ended_ = false;  // the end-of-game save is done
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    friend struct FrontBenchSeam;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<PlayerControls> controls_;
    int stick_step_x_ = 0, stick_step_y_ = 0;  // -1, 0, 1: where the stick was pushed to
    PointerState pointer_;
    std::optional<SDL_FingerID> finger_;  // the finger that works the pointer: the last one put down
    NoticeBanner notice_;
    bool must_draw_ = true;          // the window changed (exposed, resized, shown)
    bool presented_ = false;         // the last step presented a frame
    float since_present_ = 0.0f;     // seconds
    std::function<void(bool)> focus_listener_;
    std::function<void(const std::string&)> drop_listener_;
};

/// Whether SDL runs without a display (SDL_VIDEODRIVER=dummy or offscreen).
bool headless_video();

}  // namespace marbelo
