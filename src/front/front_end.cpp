#include "front/front_end.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "front/ad_overlay.h"
#include "front/sdl_app.h"
#include "engine/runtime/game.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

namespace {

/// SDL copies each touch into mouse events (SDL_HINT_TOUCH_MOUSE_EVENTS, on by default) and,
/// when asked, the mouse into touches. The front end takes a finger from its own events and the
/// mouse from its own, so that a copy does nothing a second time (a piece tapped twice).
bool copied_from_other_pointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return e.tfinger.touchId == SDL_MOUSE_TOUCHID;
        default: return false;
    }
}

}  // namespace

bool headless_video() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

Screen::Screen(const FrontOptions& options) {
    // Tilt comes from the sensor API; the game is played in landscape only.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Draw calls are gathered and sent to the GPU together (SDL's default only when no renderer
    // is named; this holds it for every choice).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start the video: ") + SDL_GetError();
        return;
    }
    started_video_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u);
    window_ = SDL_CreateWindow("Marbelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    // The software renderer refuses the vsync flag, so a headless run asks for neither.
    bool software = options.software || headless_video();
    if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) error_ = std::string("cannot create a renderer: ") + SDL_GetError();
}

Screen::Screen(Screen&& other) noexcept
    : error_(std::move(other.error_)),
      started_video_(std::exchange(other.started_video_, false)),
      window_(std::exchange(other.window_, nullptr)),
      renderer_(std::exchange(other.renderer_, nullptr)) {}

void Screen::close() {
    if (renderer_) SDL_DestroyRenderer(std::exchange(renderer_, nullptr));
    if (window_) SDL_DestroyWindow(std::exchange(window_, nullptr));
    if (std::exchange(started_video_, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

FrontEnd::FrontEnd(Game& game, const FrontOptions& options, SdlApp* app)
    : FrontEnd(game, options, Screen(options), app) {}

FrontEnd::FrontEnd(Game& game, const FrontOptions& options, Screen screen, SdlApp* app)
    : game_(game), app_(app), options_(options), screen_(std::move(screen)) {
    if (!screen_.ok()) {
        error_ = screen_.error();
        return;
    }
    window_ = screen_.window();
    renderer_ = screen_.renderer();
    scene_ = std::make_unique<SceneRenderer>(renderer_, game.build_list().data_dir, game.app());
    input_ = std::make_unique<SdlInput>();
    controls_ = std::make_unique<PlayerControls>(game);
    input_->tilt_mouse = options.tilt_mouse;
    input_->force_handheld = options.handheld;
}

FrontEnd::~FrontEnd() {
    input_.reset();
    scene_.reset();
    screen_.close();
    if (started_devices_) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void FrontEnd::start_devices() {
    if (!ok() || started_devices_) return;
    started_devices_ = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad support only means no pad
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    input_->open_accelerometer();  // pads present now arrive as SDL_CONTROLLERDEVICEADDED events
}

View FrontEnd::current_view() {
    int w = options_.width, h = options_.height;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return make_view(game_, w, h);
}

Vec2 FrontEnd::finger_pixels(const SDL_TouchFingerEvent& finger) const {
    // SDL gives a finger's place as a fraction of the window.
    int rw = 1, rh = 1;
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    return {finger.x * static_cast<float>(rw), finger.y * static_cast<float>(rh)};
}

Vec2 FrontEnd::to_pixels(int x, int y) const {
    // Window coordinates to renderer pixels (they differ on high-density screens).
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    return {static_cast<float>(x) * static_cast<float>(rw) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(rh) / static_cast<float>(std::max(wh, 1))};
}

bool FrontEnd::handle_ad_event(const SDL_Event& e) {
    AdDriver& ads = game_.ad_driver();
    if (!ads.playback()) return false;
    // The video covers the game: only its close button (or the back key) reaches anything.
    int w = options_.width, h = options_.height;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && ad_close_button(w, h).contains(to_pixels(e.button.x, e.button.y)))
                ads.close();
            break;
        case SDL_FINGERDOWN:
            if (ad_close_button(w, h).contains(finger_pixels(e.tfinger))) ads.close();
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) ads.close();
            else controls_event(e);  // the other keys reach the close button as any control
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) ads.close();
            else controls_event(e);
            break;
        case SDL_CONTROLLERAXISMOTION: stick_step(e.caxis); break;
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION: controls_->pointer_moved(); break;
        default: break;
    }
    pointer_.pressed = nullptr;  // a press begun before the video does not click after it
    finger_.reset();
    return true;
}

void FrontEnd::handle_event(const SDL_Event& event) {
    if (!ok()) return;
    SDL_Event e = event;
    if (copied_from_other_pointer(e)) {
        input_->handle_event(e);  // the mouse's place still tilts the game under --tilt-mouse
        return;
    }
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) {
        // Taken even under a playing video: SDL hands over the path (or a dragged text, which
        // is no level) for us to free.
        if (e.type == SDL_DROPFILE && e.drop.file && drop_listener_) drop_listener_(e.drop.file);
        SDL_free(e.drop.file);
        return;
    }
    if (e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT && handle_ad_event(e)) {
        input_->handle_event(e);  // keys released under the video are released for the game too
        return;
    }
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            must_draw_ = true;  // exposed, resized, shown again: the picture may be gone
            if (focus_listener_ && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_listener_(true);
            if (focus_listener_ && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_listener_(false);
            controls_event(e);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            // Escape on a desktop, the back key on a phone.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) go_back();
            else controls_event(e);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) go_back();
            else controls_event(e);
            break;
        case SDL_CONTROLLERAXISMOTION: stick_step(e.caxis); break;
        case SDL_APP_WILLENTERBACKGROUND: controls_->window(WindowChange::Background, current_view()); break;
        case SDL_MOUSEMOTION: {
            Vec2 p = to_pixels(e.motion.x, e.motion.y);
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
            pointer_moved(p);
            controls_->pointer_moved();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointer_down(to_pixels(e.button.x, e.button.y));
            controls_->pointer_pressed();
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointer_up(to_pixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handle_finger(e.tfinger); break;
        case SDL_TEXTINPUT: game_.input_state().typed += e.text.text; break;  // a name field takes it
        default: break;
    }
    input_->handle_event(e);
}

void FrontEnd::handle_finger(const SDL_TouchFingerEvent& finger) {
    Vec2 p = finger_pixels(finger);
    if (finger.type == SDL_FINGERDOWN) {
        // The last finger put down takes the pointer over: one lifted off screen unseen (the
        // window lost the touch) never leaves the pointer stuck with it.
        finger_ = finger.fingerId;
        pointer_moved(p);
        pointer_down(p);
        controls_->pointer_pressed();
        return;
    }
    if (finger_ != finger.fingerId) return;
    if (finger.type == SDL_FINGERMOTION) {
        pointer_moved(p);
        controls_->pointer_moved();
        return;
    }
    finger_.reset();
    pointer_up(p);
    pointer_.hovered = nullptr;  // nothing stays lit under a lifted finger
    pointer_.hovered_option = -1;
}

void FrontEnd::go_back() {
    // An open option list closes first; otherwise the screen's back button is pressed.
    if (pointer_.open_dropdown.get()) pointer_.open_dropdown = nullptr;
    else controls_->key("escape", current_view());
}

void FrontEnd::controls_event(const SDL_Event& e) {
    View view = current_view();
    switch (e.type) {
        case SDL_KEYDOWN: {
            std::string name = key_name(e.key.keysym);
            // A held arrow walks the menus; other keys act once a press.
            bool walks = name == "up" || name == "down" || name == "left" || name == "right";
            if (!name.empty() && (!e.key.repeat || walks)) controls_->key(name, view);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (std::string name = pad_button_name(e.cbutton.button); !name.empty()) controls_->pad(name, view);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) controls_->window(WindowChange::Minimized, view);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) controls_->window(WindowChange::Blurred, view);
            break;
        default: break;
    }
}

void FrontEnd::stick_step(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // Past half way is a step; the stick must come back inside a third before the next one.
    int& was = axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_step_x_ : stick_step_y_;
    int now = axis.value > 16384 ? 1 : axis.value < -16384 ? -1 : (std::abs(axis.value) < 10923 ? 0 : was);
    if (now != was && now != 0) {
        const char* name = axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? (now > 0 ? "right" : "left") : (now > 0 ? "down" : "up");
        controls_->pad(name, current_view());
    }
    was = now;
}

void FrontEnd::pointer_moved(Vec2 p) {
    View view = current_view();
    game_.input_state().board.move(view.screen_to_world(p));
    pointer_.hovered = widget_of(ui_element_at(game_, view, p));
    pointer_.hovered_option = -1;
    if (SceneObject* open = pointer_.open_dropdown.get()) {
        auto rects = option_rects(*open, view);
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) pointer_.hovered_option = static_cast<int>(i);
    }
}

void FrontEnd::pointer_down(Vec2 p) {
    View view = current_view();
    if (SceneObject* open = pointer_.open_dropdown.get()) {
        // An open list takes the click: an option is chosen, anywhere else closes it.
        auto rects = option_rects(*open, view);
        pointer_.open_dropdown = nullptr;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) choose_option(game_, *open, static_cast<int>(i));
        return;
    }
    if (SceneObject* element = ui_element_at(game_, view, p)) {
        pointer_.pressed = widget_of(element);  // a panel or image under the pointer just eats it
        return;
    }
    game_.input_state().board.press(view.screen_to_world(p));  // a screen drawn on (the workshop's board) takes it
    if (SceneObject* hit = game_.physics().pick(view.screen_to_world(p))) game_.tap(*hit);
}

void FrontEnd::pointer_up(Vec2 p) {
    game_.input_state().board.release(current_view().screen_to_world(p));
    SceneObject* pressed = pointer_.pressed.get();
    pointer_.pressed = nullptr;
    if (!pressed) return;
    // A click is a press and a release on the same widget.
    if (widget_of(ui_element_at(game_, current_view(), p)) == pressed) activate(*pressed);
}

void FrontEnd::activate(SceneObject& widget) {
    if (widget.button) press(game_, widget);
    else if (widget.toggle) flip_toggle(game_, widget);
    else if (widget.dropdown && widget.active_in_hierarchy()) pointer_.open_dropdown = &widget;
}

bool FrontEnd::must_present(float real_dt) {
    // A window at rest is still presented now and then, should anything have covered it that
    // no event told of.
    constexpr float rest_present_seconds = 0.5f;
    since_present_ += real_dt;
    if (must_draw_ || since_present_ >= rest_present_seconds || !notice_.line().empty() ||
        game_.ad_driver().playback() || (app_ && app_->has_captures()))
        return true;
    return !scene_->same_picture(game_, shown_pointer());
}

PointerState FrontEnd::shown_pointer() const {
    // A widget pressed and then dragged away shows its normal look.
    PointerState shown = pointer_;
    if (shown.pressed.get() != shown.hovered.get()) shown.pressed = nullptr;
    MenuFocus& focus = controls_->focus();
    if (focus.ring_shown()) shown.focused = focus.focused();
    shown.video_close_focused = controls_->video_ring_shown();
    if (SceneObject* list = focus.open_list()) {
        shown.open_dropdown = list;
        shown.hovered_option = focus.list_option();
    }
    return shown;
}

void FrontEnd::draw() {
    if (!ok()) return;
    PointerState shown = shown_pointer();
    scene_->target_kept(scene_alone_ && !must_draw_);
    scene_->draw(game_, shown);
    int w = options_.width, h = options_.height;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool video = draw_ad_overlay_of(game_, renderer_, scene_->text(), w, h, shown.video_close_focused);
    notice_.draw(renderer_, scene_->text(), w, h);
    scene_alone_ = !video && notice_.line().empty();
}

bool FrontEnd::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!ok()) {
        error = error_;
        return false;
    }
    draw();
    return save_png(renderer_, file, error);
}

void FrontEnd::save_captures() {
    if (!app_) return;
    for (auto& file : app_->take_captures()) {
        std::string error;
        if (save_png(renderer_, file, error)) app_->log("capture: " + file.string());
        else app_->log("capture: " + error);
    }
}

bool FrontEnd::step(float real_dt) {
    if (!ok()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    View view = current_view();
    controls_->frame(view);
    input_->sample(game_.input_state(), real_dt, view, controls_->bindings());
    if (game_.ad_driver().playback()) {
        // Nothing steers the game while the video covers it.
        game_.input_state().horizontal = 0.0f;
        game_.input_state().vertical = 0.0f;
    }
    game_.frame(real_dt);
    notice_.advance(real_dt);
    presented_ = must_present(real_dt);
    if (presented_) {
        draw();
        save_captures();  // after drawing and before presenting, while the frame is in the target
        SDL_RenderPresent(renderer_);
        since_present_ = 0.0f;
        must_draw_ = false;
    }
    bool goes_on = !closed_ && !(app_ && app_->quit_requested());
    if (!goes_on && !ended_) {
        // A game that ends normally keeps what it wrote without a save of its own (a dismissed
        // tutorial, a chosen tilt mode, a star just collected): only a crash may lose those.
        ended_ = true;
        game_.store().save();
    }
    return goes_on;
}

}  // namespace marbelo
