/*
 * Answers many loopback connections from one thread: serve() polls the wake descriptor, the
 * listening socket and the connections, then handles what is ready. A connection is being read
 * while its reply is empty and being sent to after that, with a fresh deadline for the second
 * phase. bind() comes before serve(); stop() only writes to wake_fd_ and the serving thread does
 * the rest, so connections_ needs no lock.
 */
#include "facebook/module/loopback_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace marbelo {

namespace {

constexpr const char* too_large =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

}  // namespace

// For "GET / HTTP/1.1\r\n\r\n" find gives 14 and the result is 18. A real end is at least 4, so 0
// is free to mean not yet.
size_t request_head_end(std::string_view received) {
    size_t end = received.find("\r\n\r\n");
    return end == std::string_view::npos ? 0 : end + 4;
}

LoopbackConnections::LoopbackConnections() : wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

LoopbackConnections::~LoopbackConnections() {
    for (Connection& c : connections_) close_connection(c);
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

bool LoopbackConnections::bind(int port) {
    if (wake_fd_ < 0) return false;
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) return false;
    // Not SO_REUSEPORT: a port that another program holds makes the log-in fail to start rather
    // than share the browser's answer with it.
    int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // nothing beyond this machine can answer
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 64) != 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    return true;
}

// The eventfd keeps its count until it is read, so a stop written before serve() runs makes the
// first poll return at once.
void LoopbackConnections::stop() {
    uint64_t one = 1;
    if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
}

// Leaves the entry in place with fd -1, so serve() can close while it walks by index and sweep
// afterwards.
void LoopbackConnections::close_connection(Connection& c) {
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
}

void LoopbackConnections::accept_all(const LoopbackLimits& limits) {
    for (;;) {
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // none waiting (or a failure that the next poll shows again)
        // Entries are appended in order of arrival, so the front is the oldest: with 32 open at a
        // limit of 32, the next client closes the front one. The limit must be at least 1, as
        // front() needs an entry.
        if (static_cast<int>(connections_.size()) >= limits.max_connections) {
            close_connection(connections_.front());  // the oldest makes room
            connections_.erase(connections_.begin());
        }
        Connection c;
        c.fd = fd;
        c.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(limits.request_seconds));
        connections_.push_back(std::move(c));
    }
}

bool LoopbackConnections::read_from(Connection& c, const LoopbackLimits& limits, const Respond& respond) {
    char buffer[4096];
    ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;  // the client went before its request was whole
    c.received.append(buffer, static_cast<size_t>(got));
    if (request_head_end(c.received) != 0) c.reply = respond(c.received);
    else if (c.received.size() > limits.max_request_bytes) c.reply = too_large;
    else return true;
    std::string().swap(c.received);
    // The answer gets as long again as the request had.
    c.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(limits.request_seconds));
    return write_to(c);
}

// False covers both a failure and a reply sent in full, since the caller closes either way; true
// means try again on a later pass. If 600 of 1000 bytes were taken, the next send starts at 600
// with 400 left.
bool LoopbackConnections::write_to(Connection& c) {
    while (c.sent < c.reply.size()) {
        ssize_t put = ::send(c.fd, c.reply.data() + c.sent, c.reply.size() - c.sent, MSG_NOSIGNAL);
        if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += static_cast<size_t>(put);
    }
    ::shutdown(c.fd, SHUT_WR);  // one request a connection
    return false;
}

// Time to the nearest deadline, at most a second. Rounded up, so 0.4 ms left waits 1 ms rather
// than spinning at 0; one already past is raised to 0, because poll() takes a negative timeout as
// no limit.
int LoopbackConnections::poll_timeout_ms() const {
    auto now = Clock::now();
    auto wait = std::chrono::milliseconds(1000);
    for (const Connection& c : connections_)
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now));
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

// One pass of the loop a wait: what to watch, the wait, then each kind of event in turn.
void LoopbackConnections::serve(const LoopbackLimits& limits, const Respond& respond) {
    std::vector<pollfd> watched;
    for (;;) {
        if (stopping_) {
            // Requests not yet whole are dropped; answers under way may finish.
            std::erase_if(connections_, [this](Connection& c) {
                if (!c.reply.empty()) return false;
                close_connection(c);
                return true;
            });
            if (connections_.empty()) return;
        }
        watched.clear();
        watched.push_back({wake_fd_, POLLIN, 0});
        // poll() skips a negative descriptor, so the slot stays and the connections still begin at
        // index 2.
        watched.push_back({stopping_ ? -1 : listen_fd_, POLLIN, 0});
        for (const Connection& c : connections_)
            watched.push_back({c.fd, static_cast<short>(c.reply.empty() ? POLLIN : POLLOUT), 0});
        int ready = ::poll(watched.data(), watched.size(), poll_timeout_ms());
        if (ready < 0 && errno != EINTR) return;
        if (watched[0].revents & POLLIN) {
            uint64_t count = 0;
            (void)!::read(wake_fd_, &count, sizeof count);
            stopping_ = true;
            if (listen_fd_ >= 0) ::close(listen_fd_);  // no new connections from here on
            listen_fd_ = -1;
        }
        auto now = Clock::now();
        for (size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = connections_[i];
            short events = watched[i + 2].revents;
            bool open = true;
            if (events & (POLLERR | POLLNVAL)) open = false;
            else if (events & POLLIN || (events & POLLHUP && c.reply.empty())) open = read_from(c, limits, respond);
            else if (events & POLLOUT) open = write_to(c);
            // The deadline is read after the handling above, so a request completed in this pass
            // is judged by its new deadline.
            if (open && now >= c.deadline) open = false;  // too slow: its time is up
            if (!open) close_connection(c);
        }
        std::erase_if(connections_, [](const Connection& c) { return c.fd < 0; });
        // Last, because accepting can erase the front entry and append others, which would break
        // the match between connections_ and watched.
        if (!stopping_ && watched[1].revents & POLLIN) accept_all(limits);
    }
}

}  // namespace marbelo
