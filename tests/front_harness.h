#pragma once
// The game on a window of SDL's dummy video driver with the software renderer: what a player
// would see (frames read back as PNG files) and do (events pushed into SDL's queue).
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "front/front_end.h"
#include "harness.h"

namespace marbelo {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct FrontHarness : Harness {
    std::unique_ptr<FrontEnd> front;

    explicit FrontHarness(const std::string& data_dir = MARBELO_SOURCE_ASSETS) : Harness(data_dir) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display in CI
    }
    ~FrontHarness() {
        front.reset();
        SDL_Quit();
    }

    void open_window(FrontOptions options = {}) {
        options.hidden = true;
        options.software = true;
        front = std::make_unique<FrontEnd>(*game, options);
        ASSERT_TRUE(front->ok()) << front->error();
    }

    /// Frames through the front end: events, input, the game's frame, drawing.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) front->step(1.0f / 60.0f);
    }

    Vec2 on_screen(SceneObject& o) { return front->current_view().world_to_screen(xy(o.position())); }
    Vec2 on_screen_canvas(SceneObject& o) { return front->current_view().canvas_to_screen(xy(o.position())); }

    /// A mouse event; `which` SDL_TOUCH_MOUSEID makes it the copy SDL makes of a touch.
    void push_mouse(Uint32 type, Vec2 p, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// A click as the player makes one: move there, press, release, then one frame.
    void click(Vec2 p) {
        push_mouse(SDL_MOUSEMOTION, p);
        push_mouse(SDL_MOUSEBUTTONDOWN, p);
        push_mouse(SDL_MOUSEBUTTONUP, p);
        step();
    }
    /// A finger at pixel `p` of the window (SDL gives its place as a fraction of the window).
    void push_finger(Uint32 type, Vec2 p, SDL_FingerID finger = 1) {
        int w = 1, h = 1;
        SDL_GetRendererOutputSize(front->renderer(), &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / static_cast<float>(w);
        e.tfinger.y = p.y / static_cast<float>(h);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// A tap as a touch screen under SDL delivers it: SDL's mouse copy of each step comes first
    /// (when `with_copies`), then the finger's own event; then one frame.
    void tap(Vec2 p, bool with_copies = true) {
        if (with_copies) push_mouse(SDL_MOUSEBUTTONDOWN, p, SDL_TOUCH_MOUSEID);
        push_finger(SDL_FINGERDOWN, p);
        if (with_copies) push_mouse(SDL_MOUSEBUTTONUP, p, SDL_TOUCH_MOUSEID);
        push_finger(SDL_FINGERUP, p);
        step();
    }
    void push_key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    /// A gamepad button pressed, handed to the window as SDL delivers it.
    void press_pad(SDL_GameControllerButton button) {
        SDL_Event pad{};
        pad.type = SDL_CONTROLLERBUTTONDOWN;
        pad.cbutton.button = static_cast<Uint8>(button);
        pad.cbutton.state = SDL_PRESSED;
        front->handle_event(pad);
    }

    /// The current frame, saved as PNG and read back as a player's screenshot would be.
    SurfacePtr frame() {
        auto file = std::filesystem::temp_directory_path() /
                    ("marbelo-frame-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".png");
        std::string error;
        EXPECT_TRUE(front->screenshot(file, error)) << error;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        std::filesystem::remove(file);
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        EXPECT_NE(rgba, nullptr) << IMG_GetError();
        return SurfacePtr(rgba, &SDL_FreeSurface);
    }
};

/// One pixel of an RGBA32 surface; out of the frame reads transparent black.
inline SDL_Color pixel(const SDL_Surface* s, float fx, float fy) {
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

/// How many pixels of two RGBA32 surfaces differ in colour; -1 when their sizes differ.
inline int differing_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    int differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            SDL_Color p = pixel(a, static_cast<float>(x), static_cast<float>(y));
            SDL_Color q = pixel(b, static_cast<float>(x), static_cast<float>(y));
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return differing;
}

}  // namespace marbelo
