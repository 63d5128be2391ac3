#pragma once
// The log-in's loopback listener: a small HTTP server on 127.0.0.1 only (cpp-httplib, from the
// module that loopback_server.h opens on the first log-in) that
// waits for the browser to bring back the OAuth dialog's answer. It takes only an answer on the
// redirect's path whose `state` is this log-in's; any other is refused and it keeps waiting.
// It closes once the answer came, on its timeout, or when stopped.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "facebook/facebook_urls.h"
#include "facebook/loopback_server.h"

namespace marbelo {

struct LoginAnswer {
    enum class Kind { Code, Denied, Refused, TimedOut };
    Kind kind = Kind::TimedOut;
    std::string code;  // for Code: the one-use code the dialog gave
};

class LoginListener {
public:
    /// Runs on the listener's threads: Refused any number of times, then at most one of Code,
    /// Denied or TimedOut.
    using OnAnswer = std::function<void(LoginAnswer)>;

    LoginListener();
    ~LoginListener();
    LoginListener(const LoginListener&) = delete;
    LoginListener& operator=(const LoginListener&) = delete;

    /// Listens on 127.0.0.1 at the redirect's port; false with `error` when the port is taken or
    /// the server's module cannot be loaded. No client, however slow or many, holds another up.
    bool start(const LoopbackRedirect& where, std::string state, double timeout_seconds, OnAnswer on_answer,
               std::string& error, const LoopbackLimits& limits = {});
    /// Closes the listener (no further answers); waits for its threads.
    void stop();
    bool listening() const;

private:
    void answer(LoginAnswer a);

    std::unique_ptr<LoopbackServer> server_;
    std::string state_;
    OnAnswer on_answer_;
    std::thread server_thread_, timer_thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    std::atomic<bool> server_done_{true};
};

}  // namespace marbelo
