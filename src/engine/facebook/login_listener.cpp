#include "engine/facebook/login_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

#include "engine/facebook/oauth_secrets.h"

namespace marbelo {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t max_request = 8 * 1024;   // the answer's request line and headers
constexpr auto read_time = std::chrono::seconds(5);  // for one browser to send its request

/// The page the player sees in the browser tab that brought the answer.
std::string page(const char* line) {
    return std::string("<!doctype html><meta charset=\"utf-8\"><title>Marbelo</title><p>") + line + "</p>";
}

void send_all(int client, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the browser went away: nothing left to tell it
        sent += static_cast<size_t>(n);
    }
}

void reply(int client, int status, const char* reason, const std::string& body) {
    send_all(client, "HTTP/1.1 " + std::to_string(status) + " " + reason +
                         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

/// Milliseconds left until `deadline`, at least 0, for poll().
int millis_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 60'000)) : 0;
}

/// A socket on 127.0.0.1:port, listening; -1 when the port is taken or refused.
int listen_on_loopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // SO_REUSEADDR only, not SO_REUSEPORT: a port that another program holds makes the log-in
    // fail to start rather than share the browser's answer with it.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // nothing beyond this machine can answer
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LoginListener::LoginListener() = default;

LoginListener::~LoginListener() { stop(); }

bool LoginListener::start(const LoopbackRedirect& where, std::string state, double timeout_seconds,
                          OnAnswer on_answer, std::string& error) {
    stop();
    listen_fd_ = listen_on_loopback(where.port);
    int wake[2];
    if (listen_fd_ < 0 || pipe2(wake, O_CLOEXEC) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(where.port);
        close_sockets();
        return false;
    }
    wake_read_ = wake[0];
    wake_write_ = wake[1];
    path_ = where.path;
    state_ = std::move(state);
    on_answer_ = std::move(on_answer);
    finished_ = false;
    server_thread_ = std::thread([this, timeout_seconds] { serve(timeout_seconds); });
    return true;
}

void LoginListener::serve(double timeout_seconds) {
    wait_for_answers(timeout_seconds);
    // Closed as soon as it is done: a late browser is refused at once, not left hanging.
    std::lock_guard lock(mutex_);
    close(listen_fd_);
    listen_fd_ = -1;
}

void LoginListener::wait_for_answers(double timeout_seconds) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeout_seconds));
    while (Clock::now() < deadline) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        if (poll(fds, 2, millis_until(deadline)) < 0 && errno != EINTR) break;
        if (fds[1].revents) return;  // stopped, or the answer came
        if (!(fds[0].revents & POLLIN)) continue;
        int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handle(client);
        close(client);
    }
    std::unique_lock lock(mutex_);
    if (finished_) return;
    finished_ = true;
    OnAnswer report = on_answer_;
    lock.unlock();
    if (report) report({LoginAnswer::Kind::TimedOut, {}});
}

bool LoginListener::read_request(int client, std::string& request) {
    auto deadline = Clock::now() + read_time;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (request.size() > max_request) return false;
        pollfd fds[2] = {{client, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        if (poll(fds, 2, millis_until(deadline)) <= 0 || fds[1].revents) return false;
        ssize_t n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        request.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void LoginListener::handle(int client) {
    std::string request;
    if (!read_request(client, request)) {
        reply(client, 400, "Bad Request", page("Marbelo could not read this request."));
        return;
    }
    // "GET /path?query HTTP/1.1": the method, the target, the version.
    std::string line = request.substr(0, request.find("\r\n"));
    size_t first = line.find(' '), second = line.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos || line.compare(0, first, "GET") != 0 ||
        line.compare(second + 1, 5, "HTTP/") != 0) {
        reply(client, 400, "Bad Request", page("Marbelo takes only the log-in's answer here."));
        return;
    }
    std::string target = line.substr(first + 1, second - first - 1);
    if (target.substr(0, target.find('?')) != path_) {
        reply(client, 404, "Not Found", page("Nothing here."));
        return;
    }
    std::map<std::string, std::string> params = query_parameters(target);
    auto state = params.find("state");
    if (state == params.end() || !same_secret(state->second, state_)) {
        reply(client, 403, "Forbidden", page("This answer is not for the log-in Marbelo is waiting for."));
        answer({LoginAnswer::Kind::Refused, {}});
    } else if (auto code = params.find("code"); code != params.end() && !code->second.empty()) {
        reply(client, 200, "OK", page("Logged in. You can go back to Marbelo."));
        answer({LoginAnswer::Kind::Code, code->second});
    } else {
        reply(client, 200, "OK", page("Log-in cancelled. You can go back to Marbelo."));
        answer({LoginAnswer::Kind::Denied, {}});
    }
    for (auto& [name, value] : params) wipe(value);
}

void LoginListener::answer(LoginAnswer a) {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    bool last = a.kind != LoginAnswer::Kind::Refused;
    if (last) finished_ = true;
    OnAnswer report = on_answer_;
    lock.unlock();
    if (report) report(std::move(a));
    if (last) (void)!write(wake_write_, "x", 1);  // the server closes after its last answer
}

void LoginListener::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!on_answer_ && listen_fd_ < 0) return;
        on_answer_ = nullptr;  // a stopped log-in reports nothing more
        finished_ = true;
    }
    if (wake_write_ >= 0) (void)!write(wake_write_, "x", 1);
    if (server_thread_.joinable()) server_thread_.join();
    close_sockets();
    wipe(state_);
}

void LoginListener::close_sockets() {
    for (int* fd : {&listen_fd_, &wake_read_, &wake_write_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

bool LoginListener::listening() const {
    std::lock_guard lock(mutex_);
    return listen_fd_ >= 0 && !finished_;
}

}  // namespace marbelo
