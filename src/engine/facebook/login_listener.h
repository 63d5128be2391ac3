#pragma once
// The log-in's loopback listener: a small plain-HTTP server on 127.0.0.1 only that waits for the
// browser to bring back the OAuth dialog's answer. It takes only a GET on the redirect's path
// whose `state` is this log-in's; any other is refused and it keeps waiting. It closes once the
// answer came, on its timeout, or when stopped. Written on POSIX sockets: the packaged HTTP
// library comes built with TLS and compression, which would load with every start of the game
// for one request line from this machine's own browser.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/facebook/facebook_urls.h"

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

    /// Listens on 127.0.0.1 at the redirect's port; false with `error` when the port is taken.
    bool start(const LoopbackRedirect& where, std::string state, double timeout_seconds, OnAnswer on_answer,
               std::string& error);
    /// Closes the listener (no further answers); waits for its threads.
    void stop();
    bool listening() const;

private:
    void serve(double timeout_seconds);
    void wait_for_answers(double timeout_seconds);
    void handle(int client);
    bool read_request(int client, std::string& request);
    void answer(LoginAnswer a);
    void close_sockets();

    std::string path_;
    std::string state_;
    OnAnswer on_answer_;
    std::thread server_thread_;
    mutable std::mutex mutex_;
    bool finished_ = false;
    int listen_fd_ = -1;
    int wake_read_ = -1, wake_write_ = -1;  // a byte here stops the server at once
};

}  // namespace marbelo
