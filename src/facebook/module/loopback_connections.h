#pragma once
// The listener's connections, all on one thread with poll(): no client waits for another, so a
// slow or silent one can never hold back the browser's answer. Each connection has a deadline for
// its whole request and as long again for its answer; at most a set number are open, and a new
// one closes the oldest, so nobody can keep the door shut by holding connections open.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "facebook/loopback_server.h"

namespace marbelo {

/// Where one request's head ends ("\r\n\r\n"), just past it; 0 while it has not ended.
size_t request_head_end(std::string_view received);

class LoopbackConnections {
public:
    /// The whole answer to send for one request: its head and whatever came after it.
    using Respond = std::function<std::string(std::string_view request)>;

    LoopbackConnections();
    ~LoopbackConnections();
    LoopbackConnections(const LoopbackConnections&) = delete;
    LoopbackConnections& operator=(const LoopbackConnections&) = delete;

    /// Listens on 127.0.0.1:`port` (no port sharing); false when it cannot.
    bool bind(int port);
    /// Serves until stop(): answers go out in full (within their deadline), then it returns.
    void serve(const LoopbackLimits& limits, const Respond& respond);
    /// Makes serve() return; safe from any thread, also before serve() runs.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        int fd = -1;
        Clock::time_point deadline;
        std::string received;
        std::string reply;  // not empty: the request was answered and this is being sent
        size_t sent = 0;
    };

    void accept_all(const LoopbackLimits& limits);
    /// False when the connection is done with (closed, failed, or its answer sent).
    bool read_from(Connection& c, const LoopbackLimits& limits, const Respond& respond);
    bool write_to(Connection& c);
    int poll_timeout_ms() const;
    void close_connection(Connection& c);

    int listen_fd_ = -1;
    int wake_fd_ = -1;  // an eventfd: stop() writes it
    bool stopping_ = false;
    std::vector<Connection> connections_;  // the oldest first
};

}  // namespace marbelo
