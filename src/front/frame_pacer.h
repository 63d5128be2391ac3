#pragma once
// Keeps the game's loop at the display's refresh rate. A renderer that waits for vsync paces the
// loop itself, but some displays (a virtual one, a remote desktop, a driver with vsync turned off)
// take the wait and return at once: the loop would then draw as fast as it can and keep a whole
// core busy. A frame that was not presented (the picture at rest) waits too: a present is what
// would have waited.
#include <SDL.h>

namespace marbelo {

class FramePacer {
public:
    /// `refresh_hz`: the display's rate (0: unknown, taken as 60); `vsync`: the renderer says
    /// its presents wait for the display.
    FramePacer(int refresh_hz, bool vsync);
    /// The display's rate for a window, or 0 when SDL does not know it.
    static int refresh_rate_of(SDL_Window* window);

    /// Call at the start of each frame.
    void frame_started();
    /// Call at the end of each frame: waits what the refresh rate asks for. `presented`: the
    /// frame was presented (with vsync honoured, the present waited already).
    void frame_done(bool presented);
    /// Whether presents seem to wait for the display (false once they came back much faster).
    bool vsync_honoured() const { return vsync_ && fast_frames_ < frames_to_doubt; }
    double period_seconds() const { return period_; }

private:
    static constexpr int frames_to_doubt = 8;  // presented frames in a row faster than half the refresh
    double seconds(Uint64 ticks) const { return static_cast<double>(ticks) / frequency_; }
    void wait_for(Uint64 deadline);

    double period_;
    bool vsync_;
    double frequency_;
    Uint64 started_ = 0;
    Uint64 deadline_ = 0;  // when the next frame is due, when the loop paces itself
    int fast_frames_ = 0;
};

}  // namespace marbelo
