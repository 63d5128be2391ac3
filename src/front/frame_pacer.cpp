#include "front/frame_pacer.h"

namespace marbelo {

FramePacer::FramePacer(int refresh_hz, bool vsync)
    : period_(1.0 / (refresh_hz > 0 ? refresh_hz : 60)),
      vsync_(vsync),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

int FramePacer::refresh_rate_of(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (window && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

void FramePacer::frame_started() { started_ = SDL_GetPerformanceCounter(); }

void FramePacer::frame_done(bool presented) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (vsync_ && presented) {
        // A present that waits for the display makes the frame last about a refresh; one that
        // came back in under half of it did not wait.
        bool fast = seconds(now - started_) < 0.5 * period_;
        fast_frames_ = fast ? (fast_frames_ < frames_to_doubt ? fast_frames_ + 1 : fast_frames_) : 0;
    }
    const Uint64 period = static_cast<Uint64>(period_ * frequency_);
    if (presented && vsync_honoured()) {
        deadline_ = now + period;  // the display paced this frame
        return;
    }
    // Due one period after the last: over many frames the rate is the display's, however each
    // wait rounds. A loop that fell more than a frame behind starts counting again from now.
    deadline_ = deadline_ == 0 || now > deadline_ + period ? now + period : deadline_ + period;
    wait_for(deadline_);
}

void FramePacer::wait_for(Uint64 deadline) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (deadline <= now) return;
    const double left = seconds(deadline - now);
    if (left >= 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

}  // namespace marbelo
