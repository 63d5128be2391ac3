/*
 * Waits on a loopback port for one log-in answer and hands it to a callback. start() runs two
 * threads: one serves requests, the other sleeps until finished_ is set or the time runs out, then
 * shuts the server down. finished_, guarded by mutex_, lets only one final answer through,
 * whichever of the handler and the timer comes first.
 */
#include "facebook/login_listener.h"

#include <chrono>

#include "facebook/oauth_secrets.h"

namespace marbelo {

namespace {

/// The page the player sees in the browser tab that brought the answer.
std::string page(const char* line) {
    return std::string("<!doctype html><meta charset=\"utf-8\"><title>Marbelo</title><p>") + line + "</p>";
}

}  // namespace

LoginListener::LoginListener() = default;

LoginListener::~LoginListener() { stop(); }

bool LoginListener::start(const LoopbackRedirect& where, std::string state, double timeout_seconds,
                          OnAnswer on_answer, std::string& error, const LoopbackLimits& limits) {
    // Joins the threads of an earlier log-in: assigning to a std::thread that is still joinable
    // would end the program.
    stop();
    server_ = make_loopback_server(error);
    if (!server_) return false;
    state_ = std::move(state);
    on_answer_ = std::move(on_answer);
    finished_ = false;
    auto handle = [this](const LoopbackParams& params) -> LoopbackReply {
        // Checked before anything else, so a request with a missing or different state cannot end
        // the wait: Refused leaves finished_ false.
        if (params.count("state") == 0 || !same_secret(first_param(params, "state"), state_)) {
            answer({LoginAnswer::Kind::Refused, {}});
            return {403, page("This answer is not for the log-in Marbelo is waiting for.")};
        }
        std::string code = first_param(params, "code");
        if (!code.empty()) {
            answer({LoginAnswer::Kind::Code, std::move(code)});
            return {200, page("Logged in. You can go back to Marbelo.")};
        }
        answer({LoginAnswer::Kind::Denied, {}});
        return {200, page("Log-in cancelled. You can go back to Marbelo.")};
    };
    if (!server_->bind(where.path, where.port, limits, handle)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(where.port);
        server_.reset();
        return false;
    }
    // Set before either thread exists: the timer could otherwise read the old true and never ask
    // the server to stop.
    server_done_ = false;
    server_thread_ = std::thread([this] {
        server_->serve();
        server_done_ = true;
    });
    timer_thread_ = std::thread([this, timeout_seconds] {
        std::unique_lock lock(mutex_);
        bool answered = wake_.wait_for(lock, std::chrono::duration<double>(timeout_seconds), [this] { return finished_; });
        finished_ = true;
        // A true wait means answer() or stop() set finished_ first, so only a real timeout is
        // reported.
        OnAnswer report = answered ? nullptr : on_answer_;
        lock.unlock();
        // A stop that comes before the server runs is lost: ask again until it has ended.
        while (!server_done_) {
            server_->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (report) report({LoginAnswer::Kind::TimedOut, {}});
    });
    return true;
}

void LoginListener::answer(LoginAnswer a) {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    bool last = a.kind != LoginAnswer::Kind::Refused;
    if (last) finished_ = true;
    // Copied under the lock and called without it, so the callback may call listening(); it must
    // not call stop(), which joins the thread it runs on.
    OnAnswer report = on_answer_;
    lock.unlock();
    if (report) report(std::move(a));
    if (last) wake_.notify_all();
}

void LoginListener::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!on_answer_ && !server_) return;
        on_answer_ = nullptr;  // a stopped log-in reports nothing more
        finished_ = true;
    }
    wake_.notify_all();
    if (timer_thread_.joinable()) timer_thread_.join();  // it shuts the server down
    if (server_thread_.joinable()) server_thread_.join();
    server_.reset();
    // Only after the joins, because the handler reads state_ without the lock.
    wipe(state_);
}

bool LoginListener::listening() const {
    std::lock_guard lock(mutex_);
    return server_ && !finished_;
}

}  // namespace marbelo
