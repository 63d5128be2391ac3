#pragma once
// A worker thread that turns copies of one picture ahead of need, so that a picture that keeps
// turning (a propeller) finds the copies of its next angles made when it gets there, and no frame
// turns more than the one or two copies a picture needs before its turn is known. The worker makes
// only surfaces (plain memory): SDL textures are made on the thread that renders, when drawn.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace marbelo {

class TurnAhead {
public:
    /// The most turns of one job: two seconds of frames of a picture turning every frame.
    static constexpr size_t most_turns = 120;

    struct Turn {
        double degrees;
        bool flip;
    };
    struct Made {
        size_t turn;  // the place of its turn in the job
        SDL_Surface* surface;
        float left, top;  // the copy's corner from the picture's centre
    };

    /// Starts the thread; throws std::system_error when there is none to be had.
    TurnAhead();
    /// Stops after the copy under way; the copies not taken are freed.
    ~TurnAhead();
    TurnAhead(const TurnAhead&) = delete;
    TurnAhead& operator=(const TurnAhead&) = delete;

    /// Whether a job is under way or has copies not taken yet (or the worker is handing one over).
    bool busy() const;
    /// Gives the worker a picture, premultiplied and framed as turned_texels reads it (`w` x `h`
    /// pixels before the frame), and up to most_turns turns to make of it, in order; it stops
    /// early once the copies hold `most_pixels`. False, and nothing started, while busy().
    bool start(const std::vector<float>& texels, int w, int h, const std::vector<Turn>& turns, long most_pixels);
    /// Moves the copies made since the last call into `out` (emptied first; left empty while the
    /// worker is handing one over); the caller frees their surfaces. Takes no memory when `out`
    /// has room for most_turns.
    void take(std::vector<Made>& out);

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    bool working_ = false;  // the job below is the worker's until it is done
    std::vector<float> texels_;
    int w_ = 0, h_ = 0;
    std::vector<Turn> turns_;
    long most_pixels_ = 0;
    std::vector<Made> made_;  // with room for most_turns
    std::thread thread_;      // last: started once the rest is in place
};

}  // namespace marbelo
