#include "front/turn_ahead.h"

#include <algorithm>

#include "front/turned_copies.h"

namespace marbelo {

TurnAhead::TurnAhead() {
    turns_.reserve(most_turns);
    made_.reserve(most_turns);
    thread_ = std::thread([this] { run(); });
}

TurnAhead::~TurnAhead() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    for (const Made& m : made_) SDL_FreeSurface(m.surface);
}

// The thread that renders does not wait on the worker frame after frame: while the worker holds
// the lock (it is handing over a copy, or starting or ending a job) it is busy, and its copies are
// taken a frame later.
bool TurnAhead::busy() const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    return !lock.owns_lock() || working_ || !made_.empty();
}

bool TurnAhead::start(const std::vector<float>& texels, int w, int h, const std::vector<Turn>& turns,
                      long most_pixels) {
    {
        std::lock_guard lock(mutex_);  // held by the worker only for a moment, once a job
        if (working_ || !made_.empty()) return false;
        texels_.assign(texels.begin(), texels.end());
        w_ = w;
        h_ = h;
        turns_.assign(turns.begin(), turns.begin() + static_cast<std::ptrdiff_t>(std::min(turns.size(), most_turns)));
        most_pixels_ = most_pixels;
        working_ = true;
    }
    wake_.notify_one();
    return true;
}

void TurnAhead::take(std::vector<Made>& out) {
    out.clear();
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (lock.owns_lock()) out.swap(made_);
}

void TurnAhead::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || working_; });
            if (stop_) return;
        }
        // The job's fields are left alone by the rendering thread until working_ is false again.
        long pixels = 0;
        for (size_t i = 0; i < turns_.size() && !stop_ && pixels < most_pixels_; ++i) {
            Made m{i, nullptr, 0.0f, 0.0f};
            m.surface = turned_texels(texels_.data(), w_, h_, turns_[i].degrees, turns_[i].flip, m.left, m.top);
            if (!m.surface) continue;
            pixels += static_cast<long>(m.surface->w) * m.surface->h;
            std::lock_guard lock(mutex_);
            made_.push_back(m);
        }
        std::lock_guard lock(mutex_);
        working_ = false;
    }
}

}  // namespace marbelo
