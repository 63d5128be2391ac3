#pragma once
// Timed routines: C++20 coroutines that wait scaled game time.
//
//   Routine Hole_Dedect::win_panel_after_catch() {
//       co_await wait(1.0f);
//       ...
//   }
//
// A routine runs at once up to its first wait. Its owner (a component) keeps it and
// destroys it when the component's object is deactivated or destroyed, or the scene goes;
// the game resumes it once the game clock has passed its wake time.
// Never capture references to locals of a caller: the routine outlives the call.
#include <coroutine>
#include <exception>
#include <utility>

namespace marbelo {

class Routine {
public:
    struct promise_type {
        double wake_time = 0.0;  // game clock time at which the current wait ends
        float pending_wait = 0.0f;
        bool waiting = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

/// Awaitable of `co_await wait(seconds)`: suspends for that many seconds of scaled game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().pending_wait = seconds;
        h.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }

}  // namespace marbelo
