#include "core/component.h"

#include "core/world.h"

namespace marbelo {

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_) return;
    if (enabled) world().on_component_enabled(*this);
    else if (object_->active_in_hierarchy()) world().on_component_disabled(*this);
}

void Component::start_routine(Routine routine) {
    if (routine.done()) return;
    routines_.push_back(std::move(routine));
    world().on_routine_started(*this);
    // Runs at once up to its first wait, as the game expects of a routine just started.
    bool was_resuming = resuming_;
    resuming_ = true;
    routines_.back().handle().resume();
    resuming_ = was_resuming;
    if (stop_requested_ && !resuming_) {
        stop_requested_ = false;
        routines_.clear();
        return;
    }
    schedule_or_drop(routines_.size() - 1, world().game_time());
}

void Component::schedule_or_drop(size_t index, double now) {
    Routine& r = routines_[index];
    if (r.done()) {
        routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    auto& promise = r.handle().promise();
    if (promise.waiting) {
        promise.wake_time = now + static_cast<double>(promise.pending_wait);
        promise.waiting = false;
    }
}

void Component::stop_routines() {
    if (resuming_) {
        stop_requested_ = true;  // a routine of ours is running: destroy them once it suspends
        return;
    }
    routines_.clear();
}

void Component::resume_due_routines(double now) {
    // Only the routines that exist now: one started during this pass waits for the next frame.
    size_t count = routines_.size();
    std::vector<Routine::Handle> due;
    for (size_t i = 0; i < count; ++i) {
        auto h = routines_[i].handle();
        if (h && !h.done() && h.promise().wake_time <= now) due.push_back(h);
    }
    for (auto h : due) {
        resuming_ = true;
        h.resume();
        resuming_ = false;
        if (stop_requested_) {
            stop_requested_ = false;
            routines_.clear();
            return;
        }
        for (size_t i = 0; i < routines_.size(); ++i)
            if (routines_[i].handle() == h) {
                schedule_or_drop(i, now);
                break;
            }
    }
}

}  // namespace marbelo
